// The pipeline in use, its temporary targets, and the frame: cameras, their features, overlays.
#include "platform/render/RenderPipeline.h"

#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/KawaseBlur.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"

#include <algorithm>

namespace Engine {

namespace {

// frames a free temporary target waits in the pool before it is destroyed
constexpr long long PoolFrames = 120;
// materials up to this render queue draw with the opaque objects
constexpr int OpaqueQueueEnd = 2500;

// The slot shared by InUse and Use. It is built on first call, so code running during static
// initialisation can reach it.
std::shared_ptr<RenderPipeline>& InUseSlot()
{
    static std::shared_ptr<RenderPipeline> pipeline;
    return pipeline;
}

} // namespace

RenderPipeline& RenderPipeline::InUse()
{
    auto& slot = InUseSlot();
    // Use with null empties the slot, which makes the next call here build a new default. A
    // reference obtained earlier does not keep its pipeline alive once Use replaces it.
    if (!slot) slot = CreateDefault();
    return *slot;
}

void RenderPipeline::Use(std::shared_ptr<RenderPipeline> pipeline) { InUseSlot() = std::move(pipeline); }

std::shared_ptr<RenderPipeline> RenderPipeline::CreateDefault()
{
    auto pipeline = std::make_shared<RenderPipeline>();
    PipelineRenderer* renderer = pipeline->AddRenderer("Default");
    KawaseBlurSettings settings;
    settings.blurMaterial = PackagedMaterials::Find("KawaseBlur");
    settings.blurPasses = 4;
    settings.downsample = 2;
    renderer->Add<KawaseBlur>(settings)->SetActive(false);
    // The order of the AddRenderer calls fixes the indices that cameras select by: "Default" is 0
    // and "UI" is 1.
    pipeline->AddRenderer("UI");
    return pipeline;
}

PipelineRenderer* RenderPipeline::AddRenderer(const std::string& name)
{
    // Each renderer has its own allocation, so pointers returned earlier survive the growth of the
    // list.
    renderers_.push_back(std::make_shared<PipelineRenderer>(name));
    return renderers_.back().get();
}

PipelineRenderer* RenderPipeline::RendererFor(const Camera& camera) const
{
    if (renderers_.empty()) return nullptr;
    int index = 0;
    if (camera.Owner())
        if (auto* data = camera.Owner()->FindComponent<CameraPipelineData>()) index = data->RendererIndex();
    // With two renderers, an index of 2 or -1 falls back to the first one.
    if (index < 0 || index >= static_cast<int>(renderers_.size())) index = 0;
    return renderers_[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<RenderTarget> RenderPipeline::GetTemporaryTarget(const RenderTargetDescription& description,
                                                                 const std::string& name)
{
    for (PooledTarget& pooled : pool_) {
        // Only an equal description matches; a larger free target does not serve a smaller
        // request.
        if (pooled.handedOut || pooled.target->Description() != description) continue;
        pooled.handedOut = true;
        // The age counts from the latest hand-out; releasing the target does not renew it.
        pooled.lastUsedFrame = frameCount_;
        pooled.target->SetName(name);
        return pooled.target;
    }
    pool_.push_back({RenderTarget::Create(description, name), true, frameCount_});
    return pool_.back().target;
}

void RenderPipeline::ReleaseTemporaryTarget(const RenderTarget* target)
{
    // The target stays in the pool and can be handed out again within the same frame. A pointer
    // the pool does not hold changes nothing.
    for (PooledTarget& pooled : pool_)
        if (pooled.target.get() == target) pooled.handedOut = false;
}

void RenderPipeline::Copy(GlesRenderer& renderer, const TextureBase& source, RenderTarget* destination,
                          const Material* material)
{
    renderer.Copy(source, destination, material);
}

FrameStatistics RenderPipeline::RenderFrame(GlesRenderer& renderer, const DrawList& drawList)
{
    renderer.BeginFrame();
    // a frame that no camera clears starts black, not with the last frame's picture
    RenderPass clear;
    clear.clearColor = true;
    renderer.Draw(clear);
    for (Camera* camera : Camera::EnabledCameras()) RenderCamera(renderer, *camera, drawList);
    if (!drawList.overlayItems.empty()) {
        RenderPass overlay;
        overlay.viewProjection = PixelProjection(renderer.Width(), renderer.Height());
        overlay.items = drawList.overlayItems;
        renderer.Draw(overlay);
    }
    // Targets not released earlier stay reserved until here, so a picture that a feature published
    // is not overwritten by another request before the overlay has drawn.
    EndFrame();
    return renderer.EndFrame();
}

void RenderPipeline::RenderCamera(GlesRenderer& renderer, Camera& camera, const DrawList& drawList)
{
    camera.SetOutputSize(renderer.Width(), renderer.Height());
    RenderTarget& target = camera.TargetTexture() ? *camera.TargetTexture() : *renderer.Frame();

    RenderPass pass;
    pass.target = &target;
    pass.viewport = camera.PixelViewport();
    pass.viewProjection = camera.ViewProjection();
    pass.clearColor = camera.ClearFlags() == CameraClearFlags::SolidColor;
    pass.clearColorValue = camera.BackgroundColor();
    // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears depth
    // alone.
    pass.clearDepth = camera.ClearFlags() != CameraClearFlags::Nothing;

    std::vector<DrawItem> opaque, transparent;
    for (const SceneItem& scene : drawList.sceneItems) {
        // An item without a camera is drawn by every enabled camera that sees its layer; one tied
        // to a camera must still pass that camera's layer test.
        if ((scene.camera && scene.camera != &camera) || !camera.SeesLayer(scene.layer)) continue;
        const Material* material = scene.item.material;
        // An item without a material counts as transparent. Queue 2500 is still opaque and 2501 is
        // not; within each group the draw list's order is kept.
        const int queue = material ? material->RenderQueue() : 3000;
        (queue <= OpaqueQueueEnd ? opaque : transparent).push_back(scene.item);
    }

    // Active flags are read once per camera, so a feature switched on or off by another feature's
    // Run takes effect from the next camera.
    std::vector<RendererFeature*> features;
    if (PipelineRenderer* owner = RendererFor(camera))
        for (const auto& feature : owner->Features())
            if (feature->IsActive()) features.push_back(feature.get());
    // A stable sort keeps features at the same point in the order they were added.
    std::stable_sort(features.begin(), features.end(),
                     [](RendererFeature* a, RendererFeature* b) { return a->Point() < b->Point(); });
    CameraFrame frame{*this, renderer, camera, target};
    // The range excludes its end, so a feature exactly at AfterOpaque is left out of the first
    // call and runs in the second, not in both.
    auto runFeatures = [&](int from, int to) {
        for (RendererFeature* feature : features)
            if (feature->Point() >= from && feature->Point() < to) feature->Run(frame);
    };

    // the clear on its own first, so that features before the opaque objects find it done
    const bool clears = pass.clearColor || pass.clearDepth;
    if (clears) {
        RenderPass clearOnly = pass;
        renderer.Draw(clearOnly);
        // The same pass is reused for both item groups; with the flags still set, the transparent
        // draw would wipe the opaque objects.
        pass.clearColor = pass.clearDepth = false;
    }
    runFeatures(-1000000, FramePoint::AfterOpaque);
    if (!opaque.empty()) {
        pass.items = std::move(opaque);
        renderer.Draw(pass);
    }
    runFeatures(FramePoint::AfterOpaque, FramePoint::AfterTransparent);
    if (!transparent.empty()) {
        pass.items = std::move(transparent);
        renderer.Draw(pass);
    }
    // A blur with the default point runs here, when both item groups are already in the target.
    runFeatures(FramePoint::AfterTransparent, 1000000000);
}

void RenderPipeline::EndFrame()
{
    // Counting up first sets the age test below: a target last handed out at count 10 is kept
    // through count 130 and destroyed at 131, when the difference passes 120.
    ++frameCount_;
    for (PooledTarget& pooled : pool_) pooled.handedOut = false;
    std::erase_if(pool_, [&](PooledTarget& pooled) {
        if (frameCount_ - pooled.lastUsedFrame <= PoolFrames) return false;
        // Erasing the entry would only drop the pool's reference; this destroys the target even
        // when someone else still holds a pointer to it.
        DestroyImmediate(pooled.target.get());
        return true;
    });
}

} // namespace Engine
