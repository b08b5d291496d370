// Layout queries on any rectangle: the minimum, preferred and flexible sizes that its object's
// layout elements give along an axis. Among the enabled elements that answer (a value of zero or
// more), the highest priority counts, and among equals the largest value; without an answer a
// size is 0. The preferred size is never below the minimum.
#pragma once

namespace Engine::UI {

class UIRectangle;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

class LayoutQuery {
public:
    LayoutQuery() = delete;

    // The three sizes along the axis (0: x, 1: y), in one look at the object's components.
    static LayoutSizes SizesOf(const UIRectangle* rect, int axis);
    static float MinSize(const UIRectangle* rect, int axis) { return SizesOf(rect, axis).min; }
    static float PreferredSize(const UIRectangle* rect, int axis) { return SizesOf(rect, axis).preferred; }
    static float FlexibleSize(const UIRectangle* rect, int axis) { return SizesOf(rect, axis).flexible; }
    // True when an enabled layout element on the object asks groups to leave it out.
    static bool IgnoresLayout(const UIRectangle* rect);
};

} // namespace Engine::UI
