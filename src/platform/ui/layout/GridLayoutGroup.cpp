// Placing children in a grid of equal cells.
#include "platform/ui/layout/GridLayoutGroup.h"

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// Answers how much room a grid of equal cells needs, then puts the children into it. The width
// answer comes from the constraint, or from a near-square guess when flexible, because a flexible
// grid can count its rows only against the width it was given. The x layout must therefore be
// finished before the y input pass. Placement on x only sets anchors and cell size; the y step
// sets both positions.
ENGINE_REGISTER_COMPONENT("Engine.UI", GridLayoutGroup);

namespace {
// Rounds up, so a part-filled line counts as a whole one: 7 children at 3 per line give (7 + 2) /
// 3 = 3.
int CeilDiv(int count, int per) { return per <= 0 ? 0 : (count + per - 1) / per; }
} // namespace

void GridLayoutGroup::SetConstraintCount(int count) { SetSetting(constraintCount_, std::max(1, count)); }

float GridLayoutGroup::Span(int axis, int cells) const
{
    float padding = static_cast<float>(GetPadding().Along(axis));
    // Without cells the formula below would subtract one spacing from the padding.
    if (cells <= 0) return padding;
    return padding + cells * cellSize_[axis] + (cells - 1) * spacing_[axis];
}

int GridLayoutGroup::CellsThatFit(int axis) const
{
    float step = cellSize_[axis] + spacing_[axis];
    // Written as a negation so that NaN is caught along with zero and negative steps, which cannot
    // be divided by.
    if (!(step > 0.0f)) return 1;
    float inner = Rectangle()->Size()[axis] - static_cast<float>(GetPadding().Along(axis));
    // the last cell needs no spacing after it; a thousandth keeps an exact fit from rounding away
    float fit = std::floor((inner + spacing_[axis] + 0.001f) / step);
    // The cap keeps the float within int range, since converting a larger one is undefined. With
    // cells of 100, spacing 10 and an inner width of 320, 330.001 / 110 gives 3.
    return fit >= 1.0f ? static_cast<int>(std::min(fit, 1e9f)) : 1;
}

void GridLayoutGroup::ComputeInputAlong(int axis)
{
    int count = static_cast<int>(PlacedChildren().size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint_ == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, constraintCount_);
        } else {
            // Ten children prefer 4 columns, the root 3.16 rounded up, while the minimum stays at
            // one column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        }
        SetInputs(0, Span(0, minColumns), Span(0, preferredColumns), -1.0f);
        return;
    }
    int rows = 0;
    if (constraint_ == GridConstraint::FixedColumnCount) rows = CeilDiv(count, constraintCount_);
    else if (constraint_ == GridConstraint::FixedRowCount) rows = constraintCount_;
    else rows = CeilDiv(count, CellsThatFit(0)); // the width is placed by now
    SetInputs(1, Span(1, rows), Span(1, rows), -1.0f);
}

void GridLayoutGroup::PlaceAlong(int axis)
{
    const auto& children = PlacedChildren();
    if (axis == 0) {
        // the cell size now; the places need the height as well, so they wait for the y step
        for (UIRectangle* child : children) {
            record_.Add(this, child,
                        DrivenProperties::Anchors | DrivenProperties::AnchoredPosition | DrivenProperties::SizeDelta);
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    int count = static_cast<int>(children.size());
    // An empty grid must stop here: the clamps below need an upper bound of at least 1.
    if (count == 0) return;

    int columns = 1, rows = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(count, columns);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(0);
        rows = CellsThatFit(1);
    }
    bool rowFirst = startAxis_ == GridAxis::Horizontal;
    int perLine = rowFirst ? columns : rows; // cells before the next row (or column) starts
    // Only cells really filled count towards alignment: 5 children, 3 columns and room for 4 rows
    // use 3 columns and 2 rows.
    int usedColumns = rowFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
    int usedRows = rowFirst ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);

    float requiredX = usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x;
    float requiredY = usedRows * cellSize_.y + (usedRows - 1) * spacing_.y;
    float startX = StartOffset(0, requiredX);
    float startY = StartOffset(1, requiredY);
    bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int column = rowFirst ? i % perLine : i / perLine;
        int row = rowFirst ? i / perLine : i % perLine;
        // Mirrors within the used columns, so with 3 of them column 0 becomes 2; rows mirror the
        // same way below.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        UIRectangle* child = children[static_cast<std::size_t>(i)];
        PlaceChild(child, 0, startX + (cellSize_.x + spacing_.x) * column, cellSize_.x);
        PlaceChild(child, 1, startY + (cellSize_.y + spacing_.y) * row, cellSize_.y);
    }
}

} // namespace Engine::UI
