// The rectangular mask: clips everything drawn on its object and below it to its rectangle.
// Masks nest: the clip rectangle is the mask's own rectangle intersected with that of every
// enabled mask above it. Graphics wholly outside their clip are culled (not drawn, their vertices
// not submitted) and pointer hits outside it miss. Clip rectangles are in the root canvas's
// space; a turned or scaled mask clips to the bounding box of its corners there.
//
// The clip reaches the canvas renderers when the canvases' graphics are ordered (at the end of
// every rebuild pass and when a frame is built), so a mask that moves or scrolls clips anew
// without new meshes. Main thread only.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/ui/rect/UIComponent.h"

#include <array>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace Engine::UI {

class RectMask : public UIComponent {
    ENGINE_COMPONENT(RectMask, "Engine.UI.RectMask")
public:
    RectMask() = default;

    // The nearest enabled mask on the object or above it, or null.
    static RectMask* Of(const SceneObject* object);

    // The mask's rectangle's corners in world space: bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The mask's own rectangle in the root canvas's space (the bounding box of its corners).
    Rect CanvasRect() const;
    // The clip it gives, in the root canvas's space: its rectangle intersected with every enabled
    // mask's above it (a rectangle of no size when they do not meet).
    Rect ClipRect() const;

    // The bounding box, in x and y of the space (world space when null), of world points.
    static Rect BoundsIn(const Transform* space, const std::array<Vector3, 4>& worldPoints);
};

} // namespace Engine::UI
