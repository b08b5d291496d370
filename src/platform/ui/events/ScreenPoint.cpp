// Screen points onto UI rectangles: a ray against the rectangle's plane.
#include "platform/ui/events/ScreenPoint.h"

#include "platform/render/Camera.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>

namespace Engine::UI {

namespace {

struct Ray {
    Vector3 origin;
    Vector3 direction;
    bool bothWays; // an overlay's line of sight has no camera to be behind
};

Ray RayThrough(Vector2 screenPoint, const Camera* camera)
{
    if (!camera) return {{screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward(), true};
    // two points on the line of sight: at the camera's plane and at its far plane (far apart, so
    // that the direction keeps its precision at a camera far from the origin)
    const float reach = std::fmax(1.0f, camera->FarClip());
    const Vector3 near = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0.0f});
    const Vector3 ahead = camera->ScreenToWorld({screenPoint.x, screenPoint.y, reach});
    return {near, ahead - near, false};
}

} // namespace

std::optional<Vector3> ScreenPoint::ToWorldInPlane(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera)
{
    const Ray ray = RayThrough(screenPoint, camera);
    const Vector3 normal = rect.Forward();
    const float facing = Vector3::Dot(ray.direction, normal);
    // a rectangle seen edge-on has no point under the pointer
    if (std::fabs(facing) < 1e-6f) return std::nullopt;
    const float distance = Vector3::Dot(rect.Position() - ray.origin, normal) / facing;
    if (!std::isfinite(distance) || (!ray.bothWays && distance < 0.0f)) return std::nullopt;
    return ray.origin + ray.direction * distance;
}

std::optional<Vector2> ScreenPoint::ToLocal(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera)
{
    const std::optional<Vector3> world = ToWorldInPlane(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    const Vector3 local = rect.WorldToLocalPoint(*world);
    return Vector2{local.x, local.y};
}

bool ScreenPoint::IsInside(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera)
{
    const std::optional<Vector2> local = ToLocal(rect, screenPoint, camera);
    if (!local) return false;
    const Rect& r = rect.GetRect();
    return local->x >= r.XMin() && local->x <= r.XMax() && local->y >= r.YMin() && local->y <= r.YMax();
}

} // namespace Engine::UI
