// The rectangular mask's rectangle and the clip of the masks above it.
#include "platform/ui/graphics/RectMask.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Engine::UI {

// Finds the mask that governs an object and computes the area left visible by nested masks. Each
// mask's world corners are reduced to an upright box in its root canvas's space, and ClipRect
// intersects these boxes up the parent chain.
ENGINE_REGISTER_COMPONENT("Engine.UI", RectMask);

namespace {

// The space clip rectangles are in: the root canvas's rectangle, or the world without a canvas.
const Transform* CanvasSpaceOf(const SceneObject* object)
{
    Canvas* canvas = Canvas::Of(object);
    return canvas ? canvas->RootCanvas()->GetTransform() : nullptr;
}

} // namespace

RectMask* RectMask::Of(const SceneObject* object)
{
    // The search starts at the object itself, and a mask that is disabled or inactive is passed
    // over in favour of one further up.
    for (const SceneObject* o = object; o; o = o->Parent())
        for (auto& component : o->Components())
            if (auto* mask = dynamic_cast<RectMask*>(component.get()); mask && mask->IsActiveAndEnabled()) return mask;
    return nullptr;
}

std::array<Vector3, 4> RectMask::WorldCorners() const
{
    UIRectangle* rect = Rectangle();
    return rect ? rect->WorldCorners() : std::array<Vector3, 4>{};
}

Rect RectMask::BoundsIn(const Transform* space, const std::array<Vector3, 4>& worldPoints)
{
    // The limits start inside out, so that the first point replaces all four. A turned rectangle
    // yields its enclosing box: corners (1, 0), (0, 1), (-1, 0), (0, -1) give -1 to 1 on both
    // axes.
    float xMin = Mathf::MaxValue, yMin = Mathf::MaxValue, xMax = -Mathf::MaxValue, yMax = -Mathf::MaxValue;
    for (Vector3 point : worldPoints) {
        if (space) point = space->WorldToLocalPoint(point);
        xMin = std::min(xMin, point.x);
        yMin = std::min(yMin, point.y);
        xMax = std::max(xMax, point.x);
        yMax = std::max(yMax, point.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect RectMask::CanvasRect() const { return BoundsIn(CanvasSpaceOf(Owner()), WorldCorners()); }

Rect RectMask::ClipRect() const
{
    Rect clip = CanvasRect();
    if (!Owner()) return clip;
    // Each search starts at the parent of the mask just handled; starting at its own object could
    // find the same mask again and never end.
    for (RectMask* above = Of(Owner()->Parent()); above;
         above = above->Owner() ? Of(above->Owner()->Parent()) : nullptr)
        clip = Rect::Intersect(clip, above->CanvasRect());
    return clip;
}

} // namespace Engine::UI
