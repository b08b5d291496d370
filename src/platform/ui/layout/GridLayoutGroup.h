// The grid group: children in cells of one size, with a spacing between cells, filled row by row
// or column by column from a start corner. The number of columns (or rows) is fixed, or as many
// as fit the group's width (or height). The group's width and height are what its cells need.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace Engine::UI {

// The corner the first cell goes in.
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
// The direction cells are filled in first: along a row, or down a column.
enum class GridAxis { Horizontal, Vertical };
// What decides the number of columns and rows.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup, "Engine.UI.GridLayoutGroup")
public:
    GridLayoutGroup() = default;

    // The size of every cell (default 100 x 100).
    Vector2 CellSize() const { return cellSize_; }
    // Sets the cell size; every setter asks for a rebuild when the value changed.
    void SetCellSize(Vector2 size) { SetSetting(cellSize_, size); }
    // The gaps between columns (x) and between rows (y).
    Vector2 Spacing() const { return spacing_; }
    // Sets the gaps.
    void SetSpacing(Vector2 spacing) { SetSetting(spacing_, spacing); }
    // The corner of the first cell (default upper left).
    GridCorner StartCorner() const { return startCorner_; }
    // Sets the corner of the first cell.
    void SetStartCorner(GridCorner corner) { SetSetting(startCorner_, corner); }
    // Along a row or down a column first (default along a row).
    GridAxis StartAxis() const { return startAxis_; }
    // Sets the direction cells are filled in first.
    void SetStartAxis(GridAxis axis) { SetSetting(startAxis_, axis); }
    // What decides the number of columns and rows (default: what fits).
    GridConstraint Constraint() const { return constraint_; }
    // Sets what decides the number of columns and rows.
    void SetConstraint(GridConstraint constraint) { SetSetting(constraint_, constraint); }
    // The fixed number of columns or rows (at least 1; default 2).
    int ConstraintCount() const { return constraintCount_; }
    // Sets the fixed number; values below 1 count as 1.
    void SetConstraintCount(int count);

protected:
    void ComputeInputAlong(int axis) override;
    void PlaceAlong(int axis) override;

private:
    // The space that a number of cells takes along an axis, padding included.
    float Span(int axis, int cells) const;
    // How many cells fit the group's size along an axis (at least 1).
    int CellsThatFit(int axis) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace Engine::UI
