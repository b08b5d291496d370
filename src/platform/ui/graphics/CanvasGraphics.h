// The graphics of every canvas in drawing order, with the clip that the rectangular masks give
// each: one walk over the tree of every enabled root canvas (active objects, enabled components)
// that sets each canvas renderer's clip rectangle and culled mark and each graphic's depth. It
// runs at the end of every rebuild pass (so pointer ray casts see this frame's clips) and again
// when a frame is built.
//
// Drawing groups: a root canvas is one, and so is every nested canvas that overrides the sort
// order; the others draw as part of the group above them. Groups draw in ascending sort order
// (ties in the order of the walk: root canvases in the order they were enabled, nested ones
// after the group they lie in), and inside a group graphics draw in hierarchy order (an object
// before its children, children in sibling order).
//
// Main thread only. What Groups() holds is valid until the scene changes: Refresh first, or check
// IsCurrent.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
} // namespace Engine

namespace Engine::UI {

class Canvas;
class CanvasRenderer;
class Graphic;

class CanvasGraphics {
public:
    CanvasGraphics() = delete;

    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        CanvasRenderer* renderer = nullptr;
        Transform* transform = nullptr;       // the graphic's object's
        Canvas* nearest = nullptr;            // the nearest canvas above the graphic
        const Ref<Graphic>* handle = nullptr; // reads null once the graphic is destroyed
    };
    struct Group {
        Canvas* canvas = nullptr; // the root canvas or the nested canvas with its own sort order
        Canvas* root = nullptr;   // its root canvas: how and through which camera it draws
        Ref<Canvas> rootHandle;   // reads null once the root canvas is destroyed
        int sortOrder = 0;
        std::vector<DrawnGraphic> graphics; // in drawing order
    };

    // Walks every enabled root canvas now: orders the graphics, clips and culls them.
    static void Refresh();
    // True when the last walk was the one at the end of the latest rebuild pass, ran in the
    // current frame of the player loop, and its root canvases are all alive: what it found still
    // holds at the frame's rendering stage. (What was destroyed since is kept in memory until the
    // next frame, so IsDestroyed tells.)
    static bool IsCurrent();
    // The drawing groups of the last walk, in drawing order.
    static const std::vector<Group>& Groups();
    // The enabled graphics whose nearest canvas is the canvas, in drawing order (as of the last
    // walk, without those destroyed since).
    static std::vector<Graphic*> GraphicsOf(const Canvas* canvas);

    // The number of walks so far.
    static uint64_t WalkCount();
    // The walk's way to a graphic's depth.
    static void SetDepth(Graphic& graphic, int depth, uint64_t walk);
};

} // namespace Engine::UI
