// Screen points and UI rectangles: where a point of the screen lands in a rectangle's plane, and
// whether it lands inside the rectangle. The event system uses these to find what a pointer is
// over; controls use them to turn a pointer's position into their own space while dragging.
//
// A null camera means an overlay canvas, whose world units are screen pixels: the point looks
// straight along +z onto the rectangle. Through a camera, the ray from the camera through the
// point meets the rectangle's plane in front of the camera. Screen points are pixels with the
// origin at the bottom-left and y up, as input sources give them. Main thread only.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <optional>

namespace Engine {
class Camera;
} // namespace Engine

namespace Engine::UI {

class UIRectangle;

class ScreenPoint {
public:
    ScreenPoint() = delete;

    // The world point where the screen point's ray meets the rectangle's plane; none when the ray
    // runs parallel to the plane or meets it behind the camera.
    static std::optional<Vector3> ToWorldInPlane(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera);
    // The same point in the rectangle's local space (the pivot at the origin); none when the ray
    // misses the plane.
    static std::optional<Vector2> ToLocal(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera);
    // True when the screen point's ray meets the rectangle's plane inside the rectangle (its edges
    // count as inside).
    static bool IsInside(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera);
};

} // namespace Engine::UI
