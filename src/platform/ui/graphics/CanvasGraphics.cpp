// The walk over every canvas's tree: drawing groups, drawing order, clips and culling.
#include "platform/ui/graphics/CanvasGraphics.h"

#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace Engine::UI {

namespace {

std::vector<CanvasGraphics::Group>& TheGroups()
{
    static std::vector<CanvasGraphics::Group> groups;
    return groups;
}

// The graphics lists of the last walk's groups, emptied, so that a walk allocates nothing anew.
std::vector<std::vector<CanvasGraphics::DrawnGraphic>>& SpareLists()
{
    static std::vector<std::vector<CanvasGraphics::DrawnGraphic>> spare;
    return spare;
}

CanvasGraphics::Group NewGroup(Canvas* canvas, Canvas* root)
{
    CanvasGraphics::Group group{canvas, root, Ref<Canvas>(root), canvas->SortOrder(), {}};
    auto& spare = SpareLists();
    if (!spare.empty()) {
        group.graphics = std::move(spare.back());
        spare.pop_back();
    }
    return group;
}

// What an object's components are to the walk, looked up again only when its components change:
// casting every component on every walk would cost more than the rest of the walk.
struct ObjectRoles {
    bool known = false;
    int instanceId = 0; // an address reused by a new object is a new entry
    unsigned version = 0;
    Graphic* graphic = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    CanvasRenderer* renderer = nullptr;
    Ref<Graphic> handle;
    uint64_t seen = 0;
};

struct RoleCache {
    std::unordered_map<const SceneObject*, ObjectRoles> entries;
    uint64_t walk = 0;

    const ObjectRoles& Of(const SceneObject* object)
    {
        ObjectRoles& roles = entries[object];
        if (!roles.known || roles.instanceId != object->InstanceId() || roles.version != object->ComponentsVersion()) {
            roles = {};
            roles.known = true;
            roles.instanceId = object->InstanceId();
            roles.version = object->ComponentsVersion();
            for (const auto& held : object->Components()) {
                Component* component = held.get();
                if (!dynamic_cast<UIComponent*>(component)) {
                    if (auto* r = dynamic_cast<CanvasRenderer*>(component); r && !roles.renderer) roles.renderer = r;
                    continue;
                }
                if (auto* g = dynamic_cast<Graphic*>(component)) {
                    if (!roles.graphic) roles.graphic = g;
                } else if (auto* m = dynamic_cast<RectMask*>(component)) {
                    if (!roles.mask) roles.mask = m;
                } else if (auto* c = dynamic_cast<Canvas*>(component)) {
                    if (!roles.canvas) roles.canvas = c;
                }
            }
            roles.handle = roles.graphic;
        }
        roles.seen = walk;
        return roles;
    }
    // Starts a walk; now and then forgets the objects that recent walks did not meet.
    void NextWalk()
    {
        ++walk;
        if (walk % 256 != 0) return;
        std::erase_if(entries, [&](const auto& entry) { return entry.second.seen + 256 < walk; });
    }
};

RoleCache& Roles()
{
    static RoleCache cache;
    return cache;
}

// Where and when the last walk ran: the loop, its frame, and the rebuild pass it ended (-1: a
// walk of its own, outside any pass).
struct WalkTime {
    const PlayerLoop* loop = nullptr;
    int frame = -1;
    int pass = -1;
};

WalkTime& LastWalk()
{
    static WalkTime time;
    return time;
}

// True when the component takes part: enabled on an object the walk entered (an active one).
bool Live(const Component* component) { return component && component->IsEnabled() && !component->IsDestroyed(); }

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
        const ObjectRoles& roles = Roles().Of(object);
        Graphic* graphic = Live(roles.graphic) ? roles.graphic : nullptr;
        RectMask* mask = Live(roles.mask) ? roles.mask : nullptr;
        Canvas* canvas = Live(roles.canvas) ? roles.canvas : nullptr;
        if (canvas && canvas != root) {
            nearest = canvas;
            if (canvas->SortOverride()) {
                groups.push_back(NewGroup(canvas, root));
                group = groups.size() - 1;
            }
        }
        if (mask) {
            const Rect own = RectMask::BoundsIn(canvasSpace, mask->WorldCorners());
            clip = clipped ? Rect::Intersect(clip, own) : own;
            clipped = true;
        }
        if (graphic)
            if (CanvasRenderer* renderer = roles.renderer; renderer && !renderer->IsDestroyed()) {
                if (clipped) {
                    renderer->EnableRectClipping(clip);
                    renderer->SetCulled(IsOutside(*graphic, *renderer, clip));
                } else {
                    renderer->DisableRectClipping();
                }
                auto& drawn = groups[group].graphics;
                GraphicDepth(*graphic, static_cast<int>(drawn.size()));
                drawn.push_back({graphic, renderer, object->GetTransform(), nearest, &roles.handle});
            }
        for (const auto& child : object->Children())
            if (child->IsActiveSelf() && !child->IsDestroyed()) Visit(child.get(), group, nearest, clipped, clip);
    }

    static void GraphicDepth(Graphic& graphic, int depth) { CanvasGraphics::SetDepth(graphic, depth, Roles().walk); }
};

// the walk runs at the end of every rebuild pass from the moment the framework is loaded
[[maybe_unused]] const int passEndListener = RebuildRegistry::AddPassEndListener([] {
    CanvasGraphics::Refresh();
    LastWalk().pass = RebuildRegistry::PassCount();
});

} // namespace

void CanvasGraphics::SetDepth(Graphic& graphic, int depth, uint64_t walk)
{
    graphic.depth_ = depth;
    graphic.depthWalk_ = walk;
}

uint64_t CanvasGraphics::WalkCount() { return Roles().walk; }

void CanvasGraphics::Refresh()
{
    auto& groups = TheGroups();
    for (Group& group : groups) {
        group.graphics.clear();
        SpareLists().push_back(std::move(group.graphics));
    }
    groups.clear();
    Roles().NextWalk();
    PlayerLoop* loop = PlayerLoop::Current();
    LastWalk() = {loop, loop ? Time::FrameCount() : -1, -1};

    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || !canvas->Owner()) continue;
        groups.push_back(NewGroup(canvas, canvas));
        Walker walker{groups, canvas, canvas->GetTransform()};
        walker.Visit(canvas->Owner(), groups.size() - 1, canvas, false, {});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
}

bool CanvasGraphics::IsCurrent()
{
    const WalkTime& last = LastWalk();
    PlayerLoop* loop = PlayerLoop::Current();
    if (!loop || last.loop != loop || last.frame != Time::FrameCount() || last.pass < 0 ||
        last.pass != RebuildRegistry::PassCount())
        return false;
    // a loop made anew at the address of one that is gone starts without the walk's canvases
    for (const Group& group : TheGroups())
        if (!group.rootHandle.Get()) return false;
    return true;
}

const std::vector<CanvasGraphics::Group>& CanvasGraphics::Groups() { return TheGroups(); }

std::vector<Graphic*> CanvasGraphics::GraphicsOf(const Canvas* canvas)
{
    std::vector<Graphic*> found;
    for (const Group& group : TheGroups())
        for (const DrawnGraphic& drawn : group.graphics)
            if (drawn.nearest == canvas)
                if (Graphic* graphic = drawn.handle->Get()) found.push_back(graphic);
    return found;
}

} // namespace Engine::UI
