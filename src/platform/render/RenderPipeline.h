// The render pipeline: its renderers (each with its renderer features), the pool of temporary
// render targets, copies through a material, and the frame itself. A frame clears the renderer's
// frame to black, then draws every enabled camera in ascending depth into its target (the
// frame unless it has one of its own): its clear, the features before opaque objects, the
// opaque items (render queue up to 2500) of its culling mask, the features between, the
// transparent items, the features after transparent objects; then the screen-overlay items
// over everything. Temporary targets that a frame asked for go back to the pool when it ends;
// targets the pool has not handed out for a while are destroyed.
// Main thread only. The pipeline in use is process-wide, like the cameras it draws.
//
//   RenderPipeline& pipeline = RenderPipeline::InUse();
//   auto* blur = pipeline.Renderers().front()->FindFeature("KawaseBlur");
//   blur->SetActive(true);
//   FrameStatistics stats = pipeline.RenderFrame(*renderer, drawList);
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/FrameStatistics.h"
#include "platform/render/PipelineRenderer.h"
#include "platform/render/RenderTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class GlesRenderer;
class Material;
class TextureBase;

class RenderPipeline {
public:
    // A pipeline without renderers (cameras then draw without features).
    RenderPipeline() = default;
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // The pipeline in use: the one given to Use, else the default one (made on first use).
    static RenderPipeline& InUse();
    // Puts a pipeline in use (null: back to a fresh default one).
    static void Use(std::shared_ptr<RenderPipeline> pipeline);
    // The default pipeline: the renderer "Default", holding a KawaseBlur feature (switched off)
    // with the packaged "KawaseBlur" material, 4 passes and a downsample of 2, and the renderer
    // "UI" without features. A feature runs for every camera its renderer draws, so a UI camera
    // that draws over the main camera's picture takes renderer 1 (CameraPipelineData): the blur
    // then blurs the scene, not the UI and the mask that shows the blur.
    static std::shared_ptr<RenderPipeline> CreateDefault();

    // --- renderers
    const std::vector<std::shared_ptr<PipelineRenderer>>& Renderers() const { return renderers_; }
    // Appends a renderer and returns it.
    PipelineRenderer* AddRenderer(const std::string& name);
    // The renderer that draws a camera: the one its pipeline data names, else the first; null
    // when there is none.
    PipelineRenderer* RendererFor(const Camera& camera) const;

    // --- temporary render targets
    // A target of the description, from the pool when one is free, else new; it is the
    // caller's until released or until the frame ends.
    std::shared_ptr<RenderTarget> GetTemporaryTarget(const RenderTargetDescription& description,
                                                     const std::string& name);
    // Gives a temporary target back to the pool.
    void ReleaseTemporaryTarget(const RenderTarget* target);
    // How many targets the pool holds, handed out or free.
    int TemporaryTargetCount() const { return static_cast<int>(pool_.size()); }

    // --- drawing
    // Copies the source over the whole destination (null: the renderer's frame) through the
    // material (null: a plain copy).
    void Copy(GlesRenderer& renderer, const TextureBase& source, RenderTarget* destination, const Material* material);
    // Draws one frame of the scene's items (see the header comment); the renderer's statistics.
    FrameStatistics RenderFrame(GlesRenderer& renderer, const DrawList& drawList);

private:
    void RenderCamera(GlesRenderer& renderer, Camera& camera, const DrawList& drawList);
    void EndFrame();

    struct PooledTarget {
        std::shared_ptr<RenderTarget> target;
        bool handedOut = false;
        long long lastUsedFrame = 0;
    };
    std::vector<std::shared_ptr<PipelineRenderer>> renderers_;
    std::vector<PooledTarget> pool_;
    long long frameCount_ = 0;
};

} // namespace Engine
