// The Kawase blur pass.
#include "platform/render/KawaseBlur.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/ShaderGlobals.h"

#include <algorithm>
#include <utility>

namespace Engine {

// Blurs the camera's colour target by copying it repeatedly through the blur material between two
// temporary targets, widening the global _offset before each copy. The result goes back into the
// colour target or is published as a global texture under the configured name.
KawaseBlur::KawaseBlur(KawaseBlurSettings settings, std::string name)
    : RendererFeature(std::move(name)), pass_(settings)
{
}

void KawaseBlur::CustomRenderPass::Execute(CameraFrame& frame) const
{
    RenderTarget& source = frame.colorTarget;
    // a downsample of 0 or less would divide by zero; it means no downsampling
    const int downsample = std::max(1, settings_.downsample);
    // Integer division can reach 0, as 3 / 4 does, so each side is kept at 1 or more.
    const RenderTargetDescription description{std::max(1, source.Width() / downsample),
                                              std::max(1, source.Height() / downsample), true, 0};
    std::shared_ptr<RenderTarget> first = frame.pipeline.GetTemporaryTarget(description, "tmpBlurRT1");
    std::shared_ptr<RenderTarget> second = frame.pipeline.GetTemporaryTarget(description, "tmpBlurRT2");
    const Material* material = settings_.blurMaterial.get();

    ShaderGlobals::SetFloat("_offset", 1.5f);
    frame.pipeline.Copy(frame.renderer, source, first.get(), material);
    // With blurPasses 4, the offsets run 1.5, then 1.5 and 2.5 here, then 3.5 below. At 2 or fewer
    // this loop is skipped.
    for (int i = 1; i <= settings_.blurPasses - 2; ++i) {
        ShaderGlobals::SetFloat("_offset", static_cast<float>(i) + 0.5f);
        frame.pipeline.Copy(frame.renderer, *first, second.get(), material);
        // Keeps the newest result in first, so no copy reads the target it writes.
        std::swap(first, second);
    }
    ShaderGlobals::SetFloat("_offset", static_cast<float>(settings_.blurPasses) - 0.5f);
    if (settings_.copyToFramebuffer) {
        frame.pipeline.Copy(frame.renderer, *first, &source, material);
    } else {
        frame.pipeline.Copy(frame.renderer, *first, second.get(), material);
        ShaderGlobals::SetTexture(settings_.targetName, second);
    }
}

} // namespace Engine
