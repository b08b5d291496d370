// The graphic ray caster: the canvases' graphics from the top of the drawing order down, each
// tested against the screen point by the caster that answers for its canvas.
#include "platform/ui/events/CanvasRayCaster.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/CanvasGraphics.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenPoints.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", CanvasRayCaster);

namespace {

std::vector<CanvasRayCaster*>& Enabled()
{
    static std::vector<CanvasRayCaster*> casters;
    return casters;
}

CanvasRayCaster* CasterOn(const SceneObject& object)
{
    for (const auto& component : object.Components())
        if (auto* caster = dynamic_cast<CanvasRayCaster*>(component.get());
            caster && !caster->IsDestroyed() && caster->IsActiveAndEnabled())
            return caster;
    return nullptr;
}

// The canvases that are enabled now. The drawing order names the graphics' nearest canvases as
// they were at its last walk; one that has gone since is known by not being here, before
// anything of it is read.
class LiveCanvases {
public:
    LiveCanvases() : enabled_(Canvas::EnabledCanvases()) {}
    bool Has(const Canvas* canvas) const
    {
        return canvas && std::find(enabled_.begin(), enabled_.end(), canvas) != enabled_.end() &&
               !canvas->IsDestroyed();
    }

private:
    const std::vector<Canvas*>& enabled_;
};

// The caster that answers for a canvas: the one on the nearest canvas at or above it that has
// one. Graphics come in runs of the same canvas, so the last answer is kept.
class CasterLookup {
public:
    explicit CasterLookup(const LiveCanvases& live) : live_(live) {}
    CanvasRayCaster* For(const Canvas* canvas)
    {
        if (canvas == lastCanvas_) return lastCaster_;
        CanvasRayCaster* caster = nullptr;
        if (live_.Has(canvas)) {
            for (const Canvas* c = canvas; c && !caster;) {
                if (!c->Owner()) break;
                caster = CasterOn(*c->Owner());
                const SceneObject* parent = c->Owner()->Parent();
                c = parent ? Canvas::Of(parent) : nullptr;
            }
        }
        lastCanvas_ = canvas;
        lastCaster_ = caster;
        return caster;
    }

private:
    const LiveCanvases& live_;
    const Canvas* lastCanvas_ = nullptr;
    CanvasRayCaster* lastCaster_ = nullptr;
};

// For an overlay, whose line of sight runs along z: false when the point lies outside the box
// around the rectangle's corners in x and y, so it cannot be on the rectangle. It needs only the
// placement the drawing needs too, not its inverse, which the exact test takes.
bool MayCover(const Graphic& graphic, Vector2 point)
{
    const UIRectangle* rect = UIRectangle::Of(graphic.GetTransform());
    if (!rect) return true;
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax;
}

} // namespace

const std::vector<CanvasRayCaster*>& CanvasRayCaster::EnabledCasters() { return Enabled(); }

bool CanvasRayCaster::DrawsAbove(const RaycastHit& a, const RaycastHit& b)
{
    if (!a.IsValid()) return false;
    if (!b.IsValid()) return true;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return a.drawOrder > b.drawOrder;
}

void CanvasRayCaster::OnEnable()
{
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void CanvasRayCaster::OnDisable() { std::erase(Enabled(), this); }

Canvas* CanvasRayCaster::GetCanvas() const { return Canvas::Of(Owner()); }

Camera* CanvasRayCaster::EventCamera() const
{
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->DrawsThroughCamera()) return nullptr;
    return canvas->RootCanvas()->WorldCamera();
}

template <class Visit>
void CanvasRayCaster::VisitHits(Vector2 screenPoint, const CanvasRayCaster* only, Visit&& visit)
{
    if (Enabled().empty()) return;
    const auto& groups = CanvasGraphics::Groups();
    // places in drawing order, counted over every group: the one drawn last is on top
    int drawOrder = 0;
    for (const auto& group : groups) drawOrder += static_cast<int>(group.graphics.size());
    const LiveCanvases live;
    CasterLookup casters(live);
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        const Canvas* root = g->rootHandle.Get();
        if (!root || !root->IsActiveAndEnabled()) {
            drawOrder -= static_cast<int>(g->graphics.size());
            continue;
        }
        Camera* camera = root->DrawsThroughCamera() ? root->WorldCamera() : nullptr;
        // the direction in which the canvas is seen: a graphic facing along it shows its front
        const Vector3 sight = camera ? camera->Forward() : Vector3::forward();
        for (auto d = g->graphics.rbegin(); d != g->graphics.rend(); ++d) {
            --drawOrder;
            Graphic* graphic = d->handle ? d->handle->Get() : nullptr;
            if (!graphic || !graphic->IsRaycastTarget() || !graphic->IsEnabled()) continue;
            CanvasRayCaster* caster = casters.For(d->nearest);
            if (!caster || (only && caster != only)) continue;
            // the point first: most graphics are beside it, and the rest is dearer
            if (!camera && !MayCover(*graphic, screenPoint)) continue;
            if (!graphic->IsHitBy(screenPoint, camera)) continue;
            // a receiver earlier in this stage may have switched the object off since the walk
            if (!graphic->IsActiveAndEnabled()) continue;
            const Transform& placement = *graphic->GetTransform();
            if (caster->ignoreReversedGraphics_ && Vector3::Dot(placement.Forward(), sight) <= 0.0f) continue;
            RaycastHit hit;
            hit.object = graphic->Owner();
            hit.graphic = graphic;
            hit.camera = camera;
            hit.sortOrder = g->sortOrder;
            hit.drawOrder = drawOrder;
            hit.screenPosition = screenPoint;
            ScreenPoints::ToWorldPointOnPlane(placement, screenPoint, camera, hit.worldPosition);
            if (!visit(std::move(hit))) return;
        }
    }
}

RaycastHit CanvasRayCaster::TopHit(Vector2 screenPoint)
{
    RaycastHit top;
    VisitHits(screenPoint, nullptr, [&](RaycastHit&& hit) {
        top = std::move(hit);
        return false;
    });
    return top;
}

std::vector<RaycastHit> CanvasRayCaster::AllHits(Vector2 screenPoint)
{
    std::vector<RaycastHit> hits;
    VisitHits(screenPoint, nullptr, [&](RaycastHit&& hit) {
        hits.push_back(std::move(hit));
        return true;
    });
    return hits;
}

void CanvasRayCaster::Cast(Vector2 screenPoint, std::vector<RaycastHit>& hits) const
{
    VisitHits(screenPoint, this, [&](RaycastHit&& hit) {
        hits.push_back(std::move(hit));
        return true;
    });
}

} // namespace Engine::UI
