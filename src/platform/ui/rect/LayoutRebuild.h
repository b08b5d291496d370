// Layout roots and their rebuild. Marking a rectangle climbs to its layout root (up through the
// parents whose children a controller places) and asks the rebuild registry for that root once;
// rebuilding a root computes the layout inputs bottom-up and places top-down, x first, then y.
// A subtree under a rectangle without controllers is left alone: a layout in it is a root of its
// own. Main thread only.
#pragma once

namespace Engine::UI {

class UIRectangle;

class LayoutRebuild {
public:
    LayoutRebuild() = delete;

    // Asks for a rebuild of the layout root above (or at) the rectangle in the next pass;
    // nothing when no controller would act on it.
    static void MarkForRebuild(UIRectangle* rect);
    // The layout root that MarkForRebuild climbs to.
    static UIRectangle* FindLayoutRoot(UIRectangle* rect);
    // Rebuilds the layout of the rectangle's subtree now: inputs bottom-up for x, placement
    // top-down for x, then the same for y.
    static void RebuildNow(UIRectangle* rect);
};

} // namespace Engine::UI
