// From the canvases' ordered graphics to the draw list of a frame.
#include "platform/ui/graphics/CanvasDrawing.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/CanvasGraphics.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {

namespace {

// The pixels that a rectangle of the root canvas's space covers on the target.
PixelRect ScissorOf(const Rect& clip, const Transform& canvasSpace, const Camera* camera, Vector2 overlayScale)
{
    // All four corners are mapped because the canvas or its camera may be turned: two opposite
    // corners alone need not span the box on the target.
    const std::array<Vector3, 4> corners{Vector3(clip.XMin(), clip.YMin(), 0), Vector3(clip.XMin(), clip.YMax(), 0),
                                         Vector3(clip.XMax(), clip.YMax(), 0), Vector3(clip.XMax(), clip.YMin(), 0)};
    // The box starts inside out, so the first corner sets all four bounds.
    float xMin = Mathf::MaxValue, yMin = Mathf::MaxValue, xMax = -Mathf::MaxValue, yMax = -Mathf::MaxValue;
    for (const Vector3& corner : corners) {
        const Vector3 world = canvasSpace.LocalToWorldPoint(corner);
        const Vector3 pixel = camera ? camera->WorldToScreen(world)
                                     : Vector3(world.x * overlayScale.x, world.y * overlayScale.y, 0.0f);
        xMin = std::min(xMin, pixel.x);
        yMin = std::min(yMin, pixel.y);
        xMax = std::max(xMax, pixel.x);
        yMax = std::max(yMax, pixel.y);
    }
    // Edges are rounded first and the size is taken between them, so clips that share an edge
    // still meet on the same pixel. For x from 10.4 to 20.6 this gives 10 and a width of 21 - 10 =
    // 11, where rounding the width of 10.2 would give 10.
    const int x0 = Mathf::RoundToInt(xMin), y0 = Mathf::RoundToInt(yMin);
    return {x0, y0, std::max(0, Mathf::RoundToInt(xMax) - x0), std::max(0, Mathf::RoundToInt(yMax) - y0)};
}

} // namespace

CanvasDrawing::CanvasDrawing(FrameRenderHook& hook, const GlesRenderer& renderer) : hook_(&hook)
{
    // The callback keeps the renderer's address and asks for its size on each call, so a changed
    // size takes effect in the next frame.
    const GlesRenderer* target = &renderer;
    sourceId_ = hook.AddDrawSource(
        [this, target](DrawList& list) { AppendTo(list, target->Width(), target->Height()); });
}

CanvasDrawing::~CanvasDrawing()
{
    // The hook's callback holds this object's address, so it must be removed before the object
    // goes. A default-constructed object has no hook.
    if (hook_) hook_->RemoveDrawSource(sourceId_);
}

void CanvasDrawing::AppendTo(DrawList& list, int frameWidth, int frameHeight)
{
    // at the player loop's rendering stage the canvas stage's walk of this frame still holds
    if (!CanvasGraphics::IsCurrent()) CanvasGraphics::Refresh();
    // Clearing the scaled copies ends the life of the vertices that the previous list's overlay
    // items point to.
    counts_ = {};
    scaled_.clear();

    const Device& device = Device::Current();
    // Frame pixels per screen pixel: a 960 wide frame for a 1920 wide screen gives 0.5. A screen
    // size of zero gives 1 instead of a division by zero.
    const Vector2 overlayScale(device.ScreenWidth() > 0 ? static_cast<float>(frameWidth) / device.ScreenWidth() : 1.0f,
                               device.ScreenHeight() > 0 ? static_cast<float>(frameHeight) / device.ScreenHeight()
                                                         : 1.0f);
    const bool scaledOverlay = overlayScale.x != 1.0f || overlayScale.y != 1.0f;
    const Rect frame(0.0f, 0.0f, static_cast<float>(frameWidth), static_cast<float>(frameHeight));

    for (const CanvasGraphics::Group& group : CanvasGraphics::Groups()) {
        Canvas* root = group.root;
        // A nested canvas with its own sort order forms its own group but is still drawn through
        // its root's camera.
        Camera* camera = root->DrawsThroughCamera() ? root->WorldCamera() : nullptr;
        // This comes before the graphics because ScissorOf projects clip corners through this
        // camera.
        if (camera && !camera->TargetTexture()) camera->SetOutputSize(frameWidth, frameHeight);
        const Transform& canvasSpace = *root->GetTransform();

        for (const CanvasGraphics::DrawnGraphic& drawn : group.graphics) {
            if (drawn.graphic->IsDestroyed() || drawn.renderer->IsDestroyed()) continue; // since the walk
            CanvasRenderer& renderer = *drawn.renderer;
            // The walk updates the culled flag only for graphics under a mask, so it counts only
            // while clipping is on.
            if (renderer.HasRectClipping() && renderer.IsCulled()) {
                ++counts_.graphicsCulled;
                continue;
            }
            if (renderer.GetAlpha() <= 0.0f) {
                ++counts_.graphicsHidden;
                continue;
            }
            const CanvasRenderer::WorldMesh& placed = renderer.PlacedMesh(drawn.transform->LocalToWorldMatrix());
            if (placed.empty) {
                ++counts_.graphicsHidden;
                continue;
            }

            DrawItem item;
            item.vertices = placed.vertices;
            item.topology = placed.topology;
            item.material = renderer.GetMaterial();
            item.mainTexture = renderer.GetTexture();
            // The walk stores clips in the root canvas's space, hence the root's transform here,
            // even for nested canvases.
            if (renderer.HasRectClipping())
                item.clip = ScissorOf(renderer.ClipRect(), canvasSpace, camera, overlayScale);

            if (camera) {
                list.sceneItems.push_back({item, drawn.transform->Owner()->Layer(), camera});
            } else {
                // Tested before any copying: at scale 0.5, bounds from x 2000 to 2100 become 1000
                // to 1050, off a 960 wide frame.
                const Rect bounds(placed.bounds.x * overlayScale.x, placed.bounds.y * overlayScale.y,
                                  placed.bounds.width * overlayScale.x, placed.bounds.height * overlayScale.y);
                if (!bounds.Overlaps(frame)) {
                    ++counts_.graphicsOffView;
                    continue;
                }
                if (scaledOverlay) {
                    // Scaling works on a copy, since the placed mesh belongs to the renderer and
                    // may serve later frames. When the outer vector grows, the inner vectors are
                    // moved with their buffers, so items already made stay valid.
                    std::vector<UIVertex>& copy = scaled_.emplace_back(placed.vertices.begin(), placed.vertices.end());
                    for (UIVertex& v : copy) {
                        v.position.x *= overlayScale.x;
                        v.position.y *= overlayScale.y;
                    }
                    item.vertices = copy;
                }
                list.overlayItems.push_back(item);
            }
            ++counts_.graphicsDrawn;
        }
    }
}

} // namespace Engine::UI
