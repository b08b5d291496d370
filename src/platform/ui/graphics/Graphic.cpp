// The graphic's dirty marks, its mesh generation with the mesh effects, and its pointer hits.
#include "platform/ui/graphics/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/TextureBase.h"
#include "platform/ui/graphics/CanvasGraphics.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/graphics/MeshEffect.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/ScreenPoints.h"
#include "platform/ui/rect/UIRectangle.h"

#include <vector>

namespace Engine::UI {

namespace {

// One builder serves every graphic in turn; a mesh generated while another is being generated
// (a mesh effect that forces an update) gets a builder of its own.
class ScratchBuilder {
public:
    // The depth is read before it is raised, so the outermost user gets the shared builder and a
    // nested one its own. Otherwise the nested Clear would wipe the mesh still being built
    // outside. The reference is declared after own_, which is therefore constructed first.
    ScratchBuilder() : builder_(depth_ == 0 ? Shared() : own_) { ++depth_; }
    ~ScratchBuilder() { --depth_; }
    ScratchBuilder(const ScratchBuilder&) = delete;
    ScratchBuilder& operator=(const ScratchBuilder&) = delete;
    MeshBuilder& Get() { return builder_; }

private:
    static MeshBuilder& Shared()
    {
        static MeshBuilder shared;
        return shared;
    }
    static inline int depth_ = 0;
    MeshBuilder own_;
    MeshBuilder& builder_;
};

} // namespace

Graphic::Graphic(const Graphic& other)
    : UIComponent(other), color_(other.color_), material_(other.material_), raycastTarget_(other.raycastTarget_)
{
}

void Graphic::SetColor(Color color)
{
    if (color == color_) return;
    color_ = color;
    SetMeshDirty();
}

Material* Graphic::GetMaterial() const
{
    if (material_ && !material_->IsDestroyed()) return material_.get();
    return PackagedMaterials::DefaultUI().get();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material)
{
    if (material == material_) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

// A depth counts only if the latest walk set it. A graphic ordered in walk 7 and not met in walk 8
// reads -1, without anyone having to reset it.
int Graphic::Depth() const { return depthWalk_ == CanvasGraphics::WalkCount() && depthWalk_ != 0 ? depth_ : -1; }

std::shared_ptr<Material> Graphic::MaterialForRendering() const
{
    return material_ && !material_->IsDestroyed() ? material_ : nullptr;
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(Owner()); }

CanvasRenderer* Graphic::GetCanvasRenderer() const
{
    // The cached handle is tried first; when it reads null, the object's components are searched.
    if (CanvasRenderer* renderer = canvasRenderer_.Get()) return renderer;
    return Owner() ? Owner()->FindComponent<CanvasRenderer>() : nullptr;
}

CanvasRenderer* Graphic::EnsureCanvasRenderer()
{
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (!renderer && Owner()) renderer = Owner()->AttachComponent<CanvasRenderer>();
    canvasRenderer_ = renderer;
    return renderer;
}

void Graphic::SetMeshDirty()
{
    // The mark is set even while the graphic is disabled, but the registry is asked only when it
    // is active. OnEnable marks everything again and so makes the request that was skipped.
    meshDirty_ = true;
    if (IsActiveAndEnabled()) RebuildRegistry::RequestGraphics(this);
}

void Graphic::SetMaterialDirty()
{
    materialDirty_ = true;
    if (IsActiveAndEnabled()) RebuildRegistry::RequestGraphics(this);
}

void Graphic::SetLayoutDirty()
{
    // No flag is kept here, so a call on a disabled graphic has no effect until OnEnable asks for
    // the layout itself.
    if (IsActiveAndEnabled()) LayoutRebuild::MarkForRebuild(Rectangle());
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetMeshDirty();
    SetMaterialDirty();
}

void Graphic::Rebuild(RebuildStage stage)
{
    if (stage != RebuildStage::Graphics) return;
    if (meshDirty_) {
        // Cleared before the work, so that a mark set during generation is not wiped out
        // afterwards.
        meshDirty_ = false;
        UpdateGeometry();
    }
    if (materialDirty_) {
        materialDirty_ = false;
        UpdateMaterial();
    }
}

Rect Graphic::GetPixelAdjustedRect() const
{
    UIRectangle* rect = Rectangle();
    if (!rect) return {};
    const Rect& local = rect->GetRect();
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->PixelPerfect()) return local;
    // The two corners are snapped separately, so the adjusted size can differ slightly from the
    // local one.
    const Vector2 min = canvas->SnapToPixels(local.Min(), *rect);
    const Vector2 max = canvas->SnapToPixels(local.Max(), *rect);
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

void Graphic::OnPopulateMesh(MeshBuilder& mesh)
{
    const Rect r = GetPixelAdjustedRect();
    const Color32 color(color_);
    // The corners run from the lower left by way of the upper left and upper right to the lower
    // right, with texture coordinates covering 0 to 1 on both axes.
    mesh.AddQuad({UIVertex::Make({r.XMin(), r.YMin(), 0}, color, {0, 0}),
                  UIVertex::Make({r.XMin(), r.YMax(), 0}, color, {0, 1}),
                  UIVertex::Make({r.XMax(), r.YMax(), 0}, color, {1, 1}),
                  UIVertex::Make({r.XMax(), r.YMin(), 0}, color, {1, 0})});
}

void Graphic::UpdateGeometry()
{
    CanvasRenderer* renderer = EnsureCanvasRenderer();
    if (!renderer) return;
    ScratchBuilder scratch;
    MeshBuilder& mesh = scratch.Get();
    mesh.Clear();
    OnPopulateMesh(mesh);
    // the effects are looked up now, so that one added or removed since last time counts
    std::vector<std::pair<Component*, IMeshEffect*>> effects;
    // Collected before any effect runs, so an effect that adds or removes components cannot
    // disturb this loop. For the same reason the next loop checks each effect's state just before
    // applying it.
    for (const auto& component : Owner()->Components())
        if (auto* effect = dynamic_cast<IMeshEffect*>(component.get())) effects.emplace_back(component.get(), effect);
    for (auto& [component, effect] : effects)
        if (!component->IsDestroyed() && component->IsActiveAndEnabled()) effect->ApplyMeshEffect(mesh);
    renderer->SetMesh(mesh);
}

void Graphic::UpdateMaterial()
{
    CanvasRenderer* renderer = EnsureCanvasRenderer();
    if (!renderer) return;
    renderer->SetMaterial(MaterialForRendering(), GetMainTexture());
}

bool Graphic::IsHitBy(Vector2 screenPoint, const Camera* eventCamera) const
{
    UIRectangle* rect = Rectangle();
    // The rectangle test comes first; without a clip it alone decides the hit.
    if (!rect || !ScreenPoints::RectangleContains(*rect, screenPoint, eventCamera)) return false;
    CanvasRenderer* renderer = GetCanvasRenderer();
    if (!renderer || !renderer->HasRectClipping()) return true;
    Vector3 world;
    if (!ScreenPoints::ToWorldPointOnPlane(*rect, screenPoint, eventCamera, world)) return false;
    // clip rectangles are in the root canvas's space
    Canvas* canvas = GetCanvas();
    // The hit is found in the world on the rectangle's plane, then brought into the root canvas's
    // space to be compared with the clip.
    const Vector3 point = canvas ? canvas->RootCanvas()->GetTransform()->WorldToLocalPoint(world) : world;
    const Rect& clip = renderer->ClipRect();
    // The lower edges are inside and the upper ones outside: with a clip from 0 to 100, x = 0 hits
    // and x = 100 misses. A point on the edge shared by two adjoining clips thus belongs to one of
    // them.
    return point.x >= clip.XMin() && point.x < clip.XMax() && point.y >= clip.YMin() && point.y < clip.YMax();
}

void Graphic::OnEnable()
{
    // The renderer is ensured before the marks, so it exists even before the first graphics stage.
    EnsureCanvasRenderer();
    SetAllDirty();
}

void Graphic::OnDisable()
{
    // The pending request is withdrawn and the renderer emptied, so the disabled graphic leaves
    // nothing to draw. The mesh comes back because OnEnable marks it dirty.
    RebuildRegistry::CancelGraphics(this);
    if (CanvasRenderer* renderer = GetCanvasRenderer()) renderer->Clear();
    // a layout around it may have counted its natural size
    if (UIRectangle* rect = UIRectangle::Of(Owner())) LayoutRebuild::MarkForRebuild(rect);
}

// Withdraws any request still pending, so the registry is not left with one for a destroyed
// graphic.
void Graphic::OnDestroy() { RebuildRegistry::CancelGraphics(this); }

void Graphic::OnRectangleShapeChanged() { SetMeshDirty(); }

// A new parent can mean another canvas, with other pixel snapping, and another layout, so all
// three are asked for again.
void Graphic::OnParentChanged() { SetAllDirty(); }

} // namespace Engine::UI
