// Rays from screen pixels onto UI planes.
#include "platform/ui/rect/ScreenPoints.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>

namespace Engine::UI {

// Works out the ray as origin + direction * t and solves for t; the other two methods go through
// this one. The output point is written only on success, so callers must check the result before
// reading it.
bool ScreenPoints::ToWorldPointOnPlane(const Transform& plane, Vector2 screenPoint, const Camera* camera,
                                       Vector3& world)
{
    Vector3 origin, direction;
    if (camera) {
        origin = camera->ScreenToWorld({screenPoint.x, screenPoint.y, camera->NearClip()});
        // Left at its full near-to-far length, so t is 0 on the near plane and 1 on the far one.
        // Nothing caps t at 1: planes past the far clip still count as met.
        direction = camera->ScreenToWorld({screenPoint.x, screenPoint.y, camera->FarClip()}) - origin;
    } else {
        // an overlay's world is the screen: look along +z from well in front of everything
        origin = {screenPoint.x, screenPoint.y, -1.0e6f};
        direction = {0.0f, 0.0f, 1.0f};
    }
    const Vector3 normal = plane.LocalToWorldDirection(Vector3::forward());
    const float along = Vector3::Dot(direction, normal);
    if (std::fabs(along) < 1e-12f) return false;
    // For an overlay plane at z = 0 facing +z this is (0 + 1.0e6) * 1 / 1 = 1.0e6, which brings
    // the point back to z = 0.
    const float t = Vector3::Dot(plane.Position() - origin, normal) / along;
    if (t < 0.0f) return false;
    world = origin + direction * t;
    return true;
}

bool ScreenPoints::ToLocalPoint(const Transform& plane, Vector2 screenPoint, const Camera* camera, Vector2& local)
{
    Vector3 world;
    if (!ToWorldPointOnPlane(plane, screenPoint, camera, world)) return false;
    const Vector3 point = plane.WorldToLocalPoint(world);
    local = {point.x, point.y};
    return true;
}

bool ScreenPoints::RectangleContains(const UIRectangle& rect, Vector2 screenPoint, const Camera* camera)
{
    Vector2 local;
    if (!ToLocalPoint(rect, screenPoint, camera, local)) return false;
    // The rect has the pivot at its origin, as the local point does, so the two compare directly:
    // a 100 wide rect with a centred pivot takes x from -50 to 50.
    const Rect& r = rect.GetRect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

} // namespace Engine::UI
