// The base of the layout groups: a component that places its object's children. It is a layout
// element too (its answers are what its children need, with its padding), so that groups nest.
//
// The children it places are the active children with a UI rectangle that no layout element
// asks to leave out, in sibling order, collected at each horizontal input pass. Adding, removing,
// reordering, activating or deactivating a child, resizing the group's rectangle or changing a
// setting asks for a rebuild of the layout the group is in. A group drives the anchors, the
// anchored position and the size delta of the children it places, and records so.
#pragma once

#include "platform/ui/rect/DrivenProperties.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/UIComponent.h"

#include <vector>

namespace Engine::UI {

class UIRectangle;

// Space kept clear inside the group's rectangle, in units.
struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    // Left and right together.
    int Horizontal() const { return left + right; }
    // Top and bottom together.
    int Vertical() const { return top + bottom; }
    // The padding on both sides of an axis (0: x, 1: y).
    int Along(int axis) const { return axis == 0 ? Horizontal() : Vertical(); }
    // The padding at the side placement starts from: the left for x, the top for y.
    int Start(int axis) const { return axis == 0 ? left : top; }
    friend bool operator==(const Padding&, const Padding&) = default;
};

// Where content sits in the space it has, also the alignment of text.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutGroup : public UIComponent, public ILayoutElement, public ILayoutController {
public:
    // The space kept clear inside the rectangle.
    const Padding& GetPadding() const { return padding_; }
    // Sets the padding; every setter of a group asks for a rebuild when the value changed.
    void SetPadding(const Padding& padding);
    // Where the children sit in space they do not fill (default upper left).
    Alignment ChildAlignment() const { return alignment_; }
    // Sets the children's alignment.
    void SetChildAlignment(Alignment alignment);

    // The horizontal pass collects the children and starts a new driven record; then each pass
    // computes the group's answers along its axis.
    void ComputeLayoutInput(int axis) final;
    // What the children need along the axis, padding included, as of the last input pass.
    float MinSize(int axis) const override { return totalMin_[axis == 0 ? 0 : 1]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis == 0 ? 0 : 1]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis == 0 ? 0 : 1]; }
    // Groups answer below a layout-element component, which overrides them.
    int LayoutPriority() const override { return 0; }
    // Places the children along the axis.
    void SetLayout(int axis) final { PlaceAlong(axis == 0 ? 0 : 1); }
    // A group sets its children.
    LayoutScope ControlScope() const final { return LayoutScope::Children; }

    // The children placed, in order, as collected by the last horizontal input pass.
    const std::vector<UIRectangle*>& PlacedChildren() const { return children_; }
    // Asks for a rebuild of the layout the group is in (when it is enabled on an active object).
    void SetDirty();

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    // Computes the answers along the axis and hands them to SetInputs.
    virtual void ComputeInputAlong(int axis) = 0;
    // Places the children along the axis.
    virtual void PlaceAlong(int axis) = 0;

    void SetInputs(int axis, float min, float preferred, float flexible);
    // Where content that needs this much space (padding not counted) starts along the axis,
    // from the left or top edge, aligned as the group aligns its children.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // The alignment along an axis as a fraction: 0 left or top, 0.5 centre, 1 right or bottom.
    float AlignmentOnAxis(int axis) const;
    // Places a child at an offset from the left (x) or top (y) edge with a size along the axis.
    void PlaceChild(UIRectangle* child, int axis, float offset, float size);
    // Places a child at an offset along the axis, keeping its size.
    void PlaceChild(UIRectangle* child, int axis, float offset);
    // Changes a setting, asking for a rebuild when it changed.
    template <class T>
    void SetSetting(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectangleSizeChanged() override { SetDirty(); }
    void OnChildrenChanged() override { SetDirty(); }
    void OnParentChanged() override { SetDirty(); }

    DrivenPropertiesRecord record_;

private:
    void CollectChildren();

    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    std::vector<UIRectangle*> children_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

} // namespace Engine::UI
