// Screen points on UI rectangles: where the ray through a screen pixel meets a rectangle's plane,
// for pointer hits and clicks. The camera is the one that draws the rectangle's canvas; null for
// a screen overlay, whose world space is the screen's pixels (the ray then runs along +z).
// Screen points are pixels with (0, 0) at the lower left. Main thread only.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Engine::UI {

class UIRectangle;

class ScreenPoints {
public:
    ScreenPoints() = delete;

    // The world point where the ray through the screen point meets the plane of the transform
    // (its local x-y plane); false when the ray runs along the plane or meets it behind the camera.
    static bool ToWorldPointOnPlane(const Transform& plane, Vector2 screenPoint, const Camera* camera, Vector3& world);
    // The same point in the transform's local space (x and y; z is 0 on the plane).
    static bool ToLocalPoint(const Transform& plane, Vector2 screenPoint, const Camera* camera, Vector2& local);
    // True when the ray through the screen point meets the rectangle inside its rect (edges count).
    static bool RectangleContains(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera);
};

} // namespace Engine::UI
