// The groups that stack their children along one axis: the horizontal group (left to right) and
// the vertical group (top to bottom). Along the stacking axis the children get their preferred
// sizes, shrunk towards their minimum sizes when the group is smaller, and extra space shared by
// their flexible sizes; across it, the space inside the padding. A group that does not control
// its children's size along an axis moves them only, aligning each in its cell; force expand
// gives every child a flexible size of at least 1 on that axis.
#pragma once

#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutQuery.h"

#include <vector>

namespace Engine::UI {

class StackLayoutGroup : public LayoutGroup {
public:
    // The gap between neighbouring children.
    float Spacing() const { return spacing_; }
    // Sets the gap; asks for a rebuild when it changed (as every setter of a group does).
    void SetSpacing(float spacing) { SetSetting(spacing_, spacing); }
    // Whether the group sets its children's size along the axis (default on), or only moves them.
    bool ControlChildSize(int axis) const { return control_[axis == 0 ? 0 : 1]; }
    // Makes the group set the children's size along the axis, or only move them.
    void SetControlChildSize(int axis, bool control) { SetSetting(control_[axis == 0 ? 0 : 1], control); }
    // Whether every child takes a share of the extra space along the axis (default on).
    bool ForceExpandChildren(int axis) const { return expand_[axis == 0 ? 0 : 1]; }
    // Makes every child take a share of the extra space along the axis, or only flexible ones.
    void SetForceExpandChildren(int axis, bool expand) { SetSetting(expand_[axis == 0 ? 0 : 1], expand); }

protected:
    explicit StackLayoutGroup(bool vertical) : vertical_(vertical) {}
    StackLayoutGroup(const StackLayoutGroup& other);

    void ComputeInputAlong(int axis) override;
    void PlaceAlong(int axis) override;

private:
    // The sizes of a child along an axis, as this group counts them.
    LayoutSizes ChildSizes(const UIRectangle* child, int axis) const;
    // True for the axis the children are not stacked along.
    bool IsAcross(int axis) const { return vertical_ != (axis == 1); }

    bool vertical_;
    // the children's sizes read by the input pass, for the placement that follows it (once)
    std::vector<LayoutSizes> sizes_[2];
    bool sizesFresh_[2] = {false, false};
    float spacing_ = 0.0f;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

// Stacks the children from left to right.
class HorizontalLayoutGroup : public StackLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup")
public:
    HorizontalLayoutGroup() : StackLayoutGroup(false) {}
};

// Stacks the children from top to bottom.
class VerticalLayoutGroup : public StackLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup")
public:
    VerticalLayoutGroup() : StackLayoutGroup(true) {}
};

} // namespace Engine::UI
