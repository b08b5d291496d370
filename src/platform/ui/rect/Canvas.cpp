// The canvas: its place among canvases, its scale, and its rectangle over the screen.
#include "platform/ui/rect/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/services/Device.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", Canvas);

namespace {
std::vector<Canvas*>& Enabled()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Places the canvas's rectangle; what is already so is not written again, since every write marks
// the world matrices of the whole tree below stale, and a root canvas is placed on every pass.
void Place(UIRectangle& rect, Vector2 size, Quaternion rotation, Vector3 scale, Vector3 position)
{
    rect.SetAnchors(Vector2::zero(), Vector2::zero());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    if (!Same(rect.LocalRotation(), rotation)) rect.SetLocalRotation(rotation);
    if (!Same(rect.LocalScale(), scale)) rect.SetLocalScale(scale);
    if (!Same(rect.LocalPosition(), position)) rect.SetLocalPosition(position);
}
} // namespace

Canvas* Canvas::Of(const SceneObject* object)
{
    for (const SceneObject* o = object; o; o = o->Parent())
        for (auto& component : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && canvas->IsActiveAndEnabled())
                return canvas;
    return nullptr;
}

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::FollowScreens()
{
    std::vector<Canvas*> canvases = Enabled();
    for (Canvas* canvas : canvases) canvas->FollowScreen();
}

void Canvas::OnEnable()
{
    Enabled().push_back(this);
    FollowScreen();
    LayoutRebuild::MarkForRebuild(Rectangle());
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::SetRenderMode(RenderMode mode)
{
    if (mode == renderMode_) return;
    renderMode_ = mode;
    if (IsActiveAndEnabled()) FollowScreen();
}

void Canvas::VisitReferences(ReferenceVisitor& visitor) { visitor(worldCamera_); }

void Canvas::SetWorldCamera(Camera* camera)
{
    worldCamera_ = camera;
    if (IsActiveAndEnabled()) FollowScreen();
}

void Canvas::SetPlaneDistance(float distance)
{
    if (!(distance > 0.0f) || distance == planeDistance_) return;
    planeDistance_ = distance;
    if (IsActiveAndEnabled()) FollowScreen();
}

bool Canvas::DrawsThroughCamera() const
{
    const Canvas* root = RootCanvas();
    return root->renderMode_ == RenderMode::ThroughCamera && root->worldCamera_.Get() != nullptr;
}

bool Canvas::IsRootCanvas() const
{
    SceneObject* owner = Owner();
    return !owner || !Of(owner->Parent());
}

Canvas* Canvas::RootCanvas() const
{
    const Canvas* root = this;
    while (SceneObject* owner = root->Owner()) {
        Canvas* above = Of(owner->Parent());
        if (!above) break;
        root = above;
    }
    return const_cast<Canvas*>(root);
}

float Canvas::ScaleFactor() const
{
    const Canvas* root = RootCanvas();
    return root == this ? scaleFactor_ : root->scaleFactor_;
}

void Canvas::SetScaleFactor(float factor)
{
    if (!(factor > 0.0f) || factor == scaleFactor_) return;
    scaleFactor_ = factor;
    if (!IsActiveAndEnabled()) return;
    FollowScreen();
    // nested canvases answer their root's factor, so only a root's change reaches anyone
    if (IsRootCanvas()) TellScaleChanged(*Owner());
}

void Canvas::TellScaleChanged(const SceneObject& object)
{
    if (!object.IsActiveInHierarchy()) return;
    // copies: a component that reacts may attach or remove components or children
    const auto components = object.Components();
    for (const auto& component : components)
        if (auto* ui = dynamic_cast<UIComponent*>(component.get()); ui && ui->IsActiveAndEnabled())
            ui->OnCanvasScaleChanged();
    const auto children = object.Children();
    for (const auto& child : children) TellScaleChanged(*child);
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    if (pixelsPerUnit > 0.0f) referencePixelsPerUnit_ = pixelsPerUnit;
}

bool Canvas::PixelPerfect() const
{
    const Canvas* root = RootCanvas();
    return root == this ? pixelPerfect_ : root->pixelPerfect_;
}

Vector2 Canvas::SnapToPixels(Vector2 point, const Transform& space) const
{
    const Canvas* root = RootCanvas();
    if (!root->pixelPerfect_ || root->renderMode_ != RenderMode::ScreenOverlay) return point;
    // an overlay canvas's world space is the screen's pixel space
    Vector3 world = space.LocalToWorldPoint(point);
    world.x = Mathf::Round(world.x);
    world.y = Mathf::Round(world.y);
    return space.WorldToLocalPoint(world);
}

void Canvas::FollowScreen()
{
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    if (renderMode_ == RenderMode::ThroughCamera) {
        if (Camera* camera = worldCamera_.Get()) FollowCamera(*camera);
        return;
    }
    UIRectangle* rect = Rectangle();
    if (!rect) return;
    Device& device = Device::Current();
    Vector2 screen(static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight()));
    // world units are screen pixels: the rectangle is the screen divided by the scale, scaled back
    Place(*rect, screen / scaleFactor_, Quaternion::identity(), {scaleFactor_, scaleFactor_, scaleFactor_},
          {screen.x * 0.5f, screen.y * 0.5f, 0.0f});
}

} // namespace Engine::UI

namespace Engine::UI {

void Canvas::FollowCamera(Camera& camera)
{
    UIRectangle* rect = Rectangle();
    if (!rect) return;
    // before the renderer has drawn the camera it knows no target size: the screen is the target
    if (camera.TargetWidth() <= 0 || camera.TargetHeight() <= 0) {
        Device& device = Device::Current();
        camera.SetOutputSize(device.ScreenWidth(), device.ScreenHeight());
    }
    const PixelRect view = camera.PixelViewport();
    const Vector2 pixels(static_cast<float>(view.width), static_cast<float>(view.height));
    // the world height the view covers at the plane distance, spread over its pixel rows
    const float viewHeight = camera.IsOrthographic()
                                 ? camera.OrthographicSize() * 2.0f
                                 : 2.0f * planeDistance_ * std::tan(camera.FieldOfView() * Mathf::Deg2Rad * 0.5f);
    const float worldPerPixel = viewHeight / pixels.y;
    const float unit = worldPerPixel * scaleFactor_;
    Place(*rect, pixels / scaleFactor_, camera.Rotation(), {unit, unit, unit},
          camera.Position() + camera.Forward() * planeDistance_);
}

} // namespace Engine::UI
