// The graphic ray caster: a walk over its canvas's tree in drawing order, testing each ray-cast
// target against the screen point.
#include "platform/ui/events/GraphicRayCaster.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenPoints.h"

#include <algorithm>

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", GraphicRayCaster);

namespace {

std::vector<GraphicRayCaster*>& Enabled()
{
    static std::vector<GraphicRayCaster*> casters;
    return casters;
}

// the canvas that draws a tree in an order of its own, and how many graphics it drew so far
struct DrawingGroup {
    int sortOrder = 0;
    int drawn = 0;
};

// What one object's components mean to the walk.
struct ObjectRoles {
    Canvas* canvas = nullptr;
    bool hasCaster = false;
};

ObjectRoles RolesOf(const SceneObject& object)
{
    ObjectRoles roles;
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        if (c->IsDestroyed() || !c->IsEnabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c)) roles.canvas = canvas;
        else if (dynamic_cast<GraphicRayCaster*>(c)) roles.hasCaster = true;
    }
    return roles;
}

} // namespace

const std::vector<GraphicRayCaster*>& GraphicRayCaster::EnabledCasters() { return Enabled(); }

bool GraphicRayCaster::DrawsAbove(const RaycastHit& a, const RaycastHit& b)
{
    if (!a.IsValid()) return false;
    if (!b.IsValid()) return true;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return a.drawOrder > b.drawOrder;
}

void GraphicRayCaster::OnEnable()
{
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void GraphicRayCaster::OnDisable() { std::erase(Enabled(), this); }

Canvas* GraphicRayCaster::GetCanvas() const { return Canvas::Of(Owner()); }

Camera* GraphicRayCaster::EventCamera() const
{
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->DrawsThroughCamera()) return nullptr;
    return canvas->RootCanvas()->WorldCamera();
}

template <class Visit>
void GraphicRayCaster::VisitTargets(Vector2 screenPoint, Visit&& visit) const
{
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->Owner() || !canvas->Owner()->IsActiveInHierarchy()) return;
    Camera* camera = EventCamera();
    // the direction in which the canvas is seen: a graphic facing along it shows its front
    const Vector3 sight = camera ? camera->Forward() : Vector3::forward();

    // The canvas that draws this one in its order: the nearest at or above it that is a root or
    // has sort override. Its whole tree is numbered in drawing order, so that places compare
    // with those that the casters of other canvases of the same tree find; only this caster's
    // part of it is tested.
    const Canvas* groupCanvas = canvas;
    while (!groupCanvas->IsRootCanvas() && !groupCanvas->SortOverride()) {
        const Canvas* above = Canvas::Of(groupCanvas->Owner()->Parent());
        if (!above) break;
        groupCanvas = above;
    }
    const SceneObject* own = canvas->Owner();

    auto walk = [&](auto&& self, SceneObject& object, DrawingGroup& drawing, bool testing, bool top) -> void {
        if (!object.IsActiveSelf()) return;
        DrawingGroup* current = &drawing;
        DrawingGroup nested;
        if (&object == own) {
            testing = true;
        } else if (!top) {
            const ObjectRoles roles = RolesOf(object);
            if (roles.canvas && roles.canvas->SortOverride()) {
                // a canvas drawn in an order of its own: this caster's only when it has none
                if (!testing || roles.hasCaster) return;
                nested.sortOrder = roles.canvas->SortOrder();
                current = &nested;
            } else if (roles.canvas && roles.hasCaster) {
                testing = false; // drawn in this order, but the nested canvas's caster tests it
            }
        }
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || graphic->IsDestroyed() || !graphic->IsEnabled()) continue;
            const int drawOrder = current->drawn++;
            if (!testing || !graphic->IsRaycastTarget()) continue;
            if (ignoreReversedGraphics_ && Vector3::Dot(object.GetTransform()->Forward(), sight) <= 0.0f) continue;
            if (!graphic->IsHitBy(screenPoint, camera)) continue;
            visit(*graphic, current->sortOrder, drawOrder, camera);
        }
        for (const auto& child : object.Children()) self(self, *child, *current, testing, false);
    };
    DrawingGroup group{groupCanvas->SortOrder()};
    walk(walk, *groupCanvas->Owner(), group, false, true);
}

void GraphicRayCaster::Cast(Vector2 screenPoint, std::vector<RaycastHit>& hits) const
{
    VisitTargets(screenPoint, [&](Graphic& graphic, int sortOrder, int drawOrder, Camera* camera) {
        RaycastHit hit;
        hit.object = graphic.Owner();
        hit.graphic = &graphic;
        hit.camera = camera;
        hit.sortOrder = sortOrder;
        hit.drawOrder = drawOrder;
        hit.screenPosition = screenPoint;
        ScreenPoints::ToWorldPointOnPlane(*graphic.GetTransform(), screenPoint, camera, hit.worldPosition);
        hits.push_back(hit);
    });
}

bool GraphicRayCaster::CastTop(Vector2 screenPoint, RaycastHit& best) const
{
    Graphic* top = nullptr;
    int topSort = 0, topDraw = 0;
    Camera* topCamera = nullptr;
    VisitTargets(screenPoint, [&](Graphic& graphic, int sortOrder, int drawOrder, Camera* camera) {
        if (top && (sortOrder < topSort || (sortOrder == topSort && drawOrder < topDraw))) return;
        top = &graphic;
        topSort = sortOrder;
        topDraw = drawOrder;
        topCamera = camera;
    });
    if (!top) return false;
    RaycastHit hit;
    hit.object = top->Owner();
    hit.graphic = top;
    hit.camera = topCamera;
    hit.sortOrder = topSort;
    hit.drawOrder = topDraw;
    hit.screenPosition = screenPoint;
    if (!DrawsAbove(hit, best)) return false;
    ScreenPoints::ToWorldPointOnPlane(*top->GetTransform(), screenPoint, topCamera, hit.worldPosition);
    best = hit;
    return true;
}

} // namespace Engine::UI
