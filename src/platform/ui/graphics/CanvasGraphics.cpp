// The walk over every canvas's tree: drawing groups, drawing order, clips and culling.
#include "platform/ui/graphics/CanvasGraphics.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Engine::UI {

namespace {

std::vector<CanvasGraphics::Group>& TheGroups()
{
    static std::vector<CanvasGraphics::Group> groups;
    return groups;
}

struct Walker {
    std::vector<CanvasGraphics::Group>& groups;
    Canvas* root;
    const Transform* canvasSpace;

    // True when what the graphic draws lies wholly outside the clip (in canvas space).
    bool IsOutside(Graphic& graphic, const CanvasRenderer& renderer, const Rect& clip) const
    {
        Rect local = renderer.LocalBounds();
        if (renderer.VertexCount() == 0)
            if (UIRectangle* rect = UIRectangle::Of(graphic.Owner())) local = rect->GetRect();
        const Matrix4x4 toCanvas = canvasSpace->WorldToLocalMatrix() * graphic.GetTransform()->LocalToWorldMatrix();
        std::array<Vector3, 4> corners{Vector3(local.XMin(), local.YMin(), 0), Vector3(local.XMin(), local.YMax(), 0),
                                       Vector3(local.XMax(), local.YMax(), 0), Vector3(local.XMax(), local.YMin(), 0)};
        for (Vector3& corner : corners) corner = toCanvas.MultiplyPoint3x4(corner);
        return !RectMask::BoundsIn(nullptr, corners).Overlaps(clip);
    }

    void Visit(SceneObject* object, std::size_t group, Canvas* nearest, bool clipped, Rect clip)
    {
        Graphic* graphic = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
        // the object is active (the walk enters active objects only): enabled means live
        for (const auto& held : object->Components()) {
            Component* component = held.get();
            if (!component->IsEnabled() || component->IsDestroyed()) continue;
            if (auto* g = dynamic_cast<Graphic*>(component)) {
                if (!graphic) graphic = g;
            } else if (auto* m = dynamic_cast<RectMask*>(component)) {
                mask = m;
            } else if (auto* c = dynamic_cast<Canvas*>(component)) {
                canvas = c;
            }
        }
        if (canvas && canvas != root) {
            nearest = canvas;
            if (canvas->SortOverride()) {
                groups.push_back({canvas, root, canvas->SortOrder(), {}});
                group = groups.size() - 1;
            }
        }
        if (mask) {
            const Rect own = RectMask::BoundsIn(canvasSpace, mask->WorldCorners());
            clip = clipped ? Rect::Intersect(clip, own) : own;
            clipped = true;
        }
        if (graphic)
            if (CanvasRenderer* renderer = graphic->GetCanvasRenderer()) {
                if (clipped) {
                    renderer->EnableRectClipping(clip);
                    renderer->SetCulled(IsOutside(*graphic, *renderer, clip));
                } else {
                    renderer->DisableRectClipping();
                }
                auto& drawn = groups[group].graphics;
                GraphicDepth(*graphic, static_cast<int>(drawn.size()));
                drawn.push_back({graphic, renderer, nearest, Ref<Graphic>(graphic)});
            }
        for (const auto& child : object->Children())
            if (child->IsActiveSelf() && !child->IsDestroyed()) Visit(child.get(), group, nearest, clipped, clip);
    }

    static void GraphicDepth(Graphic& graphic, int depth) { CanvasGraphics::SetDepth(graphic, depth); }
};

// the walk runs at the end of every rebuild pass from the moment the framework is loaded
[[maybe_unused]] const int passEndListener = RebuildRegistry::AddPassEndListener([] { CanvasGraphics::Refresh(); });

} // namespace

void CanvasGraphics::SetDepth(Graphic& graphic, int depth) { graphic.depth_ = depth; }

void CanvasGraphics::Refresh()
{
    auto& groups = TheGroups();
    for (const Group& group : groups)
        for (const DrawnGraphic& drawn : group.graphics)
            if (Graphic* graphic = drawn.handle.Get()) Walker::GraphicDepth(*graphic, -1);
    groups.clear();

    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || !canvas->Owner()) continue;
        groups.push_back({canvas, canvas, canvas->SortOrder(), {}});
        Walker walker{groups, canvas, canvas->GetTransform()};
        walker.Visit(canvas->Owner(), groups.size() - 1, canvas, false, {});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
}

const std::vector<CanvasGraphics::Group>& CanvasGraphics::Groups() { return TheGroups(); }

std::vector<Graphic*> CanvasGraphics::GraphicsOf(const Canvas* canvas)
{
    std::vector<Graphic*> found;
    for (const Group& group : TheGroups())
        for (const DrawnGraphic& drawn : group.graphics)
            if (drawn.nearest == canvas)
                if (Graphic* graphic = drawn.handle.Get()) found.push_back(graphic);
    return found;
}

} // namespace Engine::UI
