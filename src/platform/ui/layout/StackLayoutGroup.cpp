// Stacking children along an axis: what the group needs, and where each child goes.
#include "platform/ui/layout/StackLayoutGroup.h"

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Engine::UI {

// Lays children one after another along one axis and aligns each by itself across the other. The
// input step adds up sizes along the stack, takes the largest across it, and keeps each child's
// sizes in sizes_. The placing step fits those sizes to the rectangle's real size, sharing out
// extra space or squeezing children towards their minimum. It relies on the totals from the input
// step of the same axis.
ENGINE_REGISTER_COMPONENT("Engine.UI", HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT("Engine.UI", VerticalLayoutGroup);

// The cached child sizes are not carried over, so a copy measures its own children.
StackLayoutGroup::StackLayoutGroup(const StackLayoutGroup& other)
    : LayoutGroup(other), vertical_(other.vertical_), spacing_(other.spacing_),
      control_{other.control_[0], other.control_[1]}, expand_{other.expand_[0], other.expand_[1]}
{
}

LayoutSizes StackLayoutGroup::ChildSizes(const UIRectangle* child, int axis) const
{
    LayoutSizes sizes;
    if (control_[axis]) {
        sizes = LayoutQuery::SizesOf(child, axis);
    } else {
        float size = child->Size()[axis];
        // A child whose size is not controlled cannot shrink or grow, so its current size is both
        // minimum and preferred.
        sizes = {size, size, 0.0f};
    }
    if (expand_[axis]) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void StackLayoutGroup::ComputeInputAlong(int axis)
{
    float padding = static_cast<float>(GetPadding().Along(axis));
    float min = padding, preferred = padding, flexible = 0.0f;
    bool across = IsAcross(axis);
    const auto& children = PlacedChildren();
    if (axis == 0) sizesFresh_[1] = false; // the children were collected again
    std::vector<LayoutSizes>& cached = sizes_[axis];
    cached.clear();
    for (const UIRectangle* child : children) {
        LayoutSizes sizes = ChildSizes(child, axis);
        cached.push_back(sizes);
        if (across) {
            min = std::max(min, sizes.min + padding);
            preferred = std::max(preferred, sizes.preferred + padding);
            flexible = std::max(flexible, sizes.flexible);
        } else {
            min += sizes.min + spacing_;
            preferred += sizes.preferred + spacing_;
            flexible += sizes.flexible;
        }
    }
    if (!across && !children.empty()) {
        // The loop added a spacing after every child, one too many: sizes 100 and 50 with spacing
        // 10 and padding 20 give 190, then 180.
        min -= spacing_;
        preferred -= spacing_;
    }
    SetInputs(axis, min, std::max(min, preferred), flexible);
    sizesFresh_[axis] = true;
}

void StackLayoutGroup::PlaceAlong(int axis)
{
    float size = Rectangle()->Size()[axis];
    float alignment = AlignmentOnAxis(axis);
    const auto& children = PlacedChildren();
    // the sizes the input pass just read, unless this placement comes without one
    bool fresh = sizesFresh_[axis] && sizes_[axis].size() == children.size();
    // Cached sizes serve one placement only; a later one without an input pass measures again.
    sizesFresh_[axis] = false;
    auto sizesOf = [&](std::size_t i) { return fresh ? sizes_[axis][i] : ChildSizes(children[i], axis); };

    if (IsAcross(axis)) {
        float inner = size - static_cast<float>(GetPadding().Along(axis));
        for (std::size_t i = 0; i < children.size(); ++i) {
            UIRectangle* child = children[i];
            LayoutSizes sizes = sizesOf(i);
            // With an inner width of 200 and a preferred size of 120, a fixed child gets 120 and a
            // flexible one 200.
            float cell = Mathf::Clamp(inner, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            float start = StartOffset(axis, cell);
            if (control_[axis]) PlaceChild(child, axis, start, cell);
            else PlaceChild(child, axis, start + (cell - child->Size()[axis]) * alignment);
        }
        return;
    }

    float position = static_cast<float>(GetPadding().Start(axis));
    float perFlexible = 0.0f;
    float surplus = size - PreferredSize(axis);
    // StartOffset adds the padding itself, so the total goes in without it.
    if (surplus > 0.0f) {
        // extra space: shared by the flexible children, or left around them as aligned
        if (FlexibleSize(axis) == 0.0f)
            position = StartOffset(axis, PreferredSize(axis) - static_cast<float>(GetPadding().Along(axis)));
        else perFlexible = surplus / FlexibleSize(axis);
    }
    // short of space: every child gives up the same fraction of what lies between its minimum and
    // its preferred size
    float towardsPreferred = 1.0f;
    // Equal totals would divide by zero. With minimum 100, preferred 300 and size 200 the fraction
    // is 0.5, so a child between 40 and 120 gets 80.
    if (MinSize(axis) != PreferredSize(axis))
        towardsPreferred = Mathf::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
    for (std::size_t i = 0; i < children.size(); ++i) {
        UIRectangle* child = children[i];
        LayoutSizes sizes = sizesOf(i);
        // A surplus of 90 over a flexible total of 3 gives 30 per share, so a child with 2 shares
        // gets its preferred size plus 60.
        float cell = Mathf::LerpUnclamped(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perFlexible;
        if (control_[axis]) PlaceChild(child, axis, position, cell);
        else PlaceChild(child, axis, position + (cell - child->Size()[axis]) * alignment);
        // Advances by the cell, not the child's size, so an uncontrolled child still takes up its
        // full share.
        position += cell + spacing_;
    }
}

} // namespace Engine::UI
