// The Kawase blur renderer feature: blurs what a camera rendered and publishes the result as a
// global texture (by default "_blurTexture"), which the "UnlitBlur" material of modal masks
// draws behind their tint. Each camera frame while it is on, its one pass, "KawaseBlur", takes
// two temporary targets "tmpBlurRT1" and "tmpBlurRT2" of the camera target's size divided by
// `downsample` (bilinear, 8-bit, no depth), copies the camera's picture into the first through
// the blur material with the global "_offset" at 1.5, ping-pongs through the material with
// "_offset" at i + 0.5 for i = 1 .. blurPasses - 2, and with "_offset" at blurPasses - 0.5 copies
// the result back into the camera's target (`copyToFramebuffer`) or into the second target,
// which it publishes under `targetName`. The targets are left to the pipeline's frame end.
#pragma once

#include "platform/render/RendererFeature.h"

#include <memory>
#include <string>

namespace Engine {

class Material;

struct KawaseBlurSettings {
    int renderPassEvent = FramePoint::AfterTransparent; // when in the camera's frame it runs
    std::shared_ptr<Material> blurMaterial;             // none: the passes are plain copies
    int blurPasses = 1;
    int downsample = 1; // below 1 counts as 1
    bool copyToFramebuffer = false;
    std::string targetName = "_blurTexture";
};

class KawaseBlur final : public RendererFeature {
public:
    // The pass that does the work, made from the settings.
    class CustomRenderPass {
    public:
        explicit CustomRenderPass(const KawaseBlurSettings& settings) : settings_(settings) {}
        // "KawaseBlur".
        const std::string& ProfilingName() const { return profilingName_; }
        const KawaseBlurSettings& Settings() const { return settings_; }
        // Blurs the camera's picture (see the header comment).
        void Execute(CameraFrame& frame) const;

    private:
        std::string profilingName_ = "KawaseBlur";
        KawaseBlurSettings settings_;
    };

    explicit KawaseBlur(KawaseBlurSettings settings = {}, std::string name = "KawaseBlur");

    const char* TypeName() const override { return "KawaseBlur"; }
    int Point() const override { return pass_.Settings().renderPassEvent; }
    void Run(CameraFrame& frame) override { pass_.Execute(frame); }

    // The settings the pass was made with.
    const KawaseBlurSettings& Settings() const { return pass_.Settings(); }
    // Remakes the pass with new settings.
    void SetSettings(const KawaseBlurSettings& settings) { pass_ = CustomRenderPass(settings); }
    const CustomRenderPass& Pass() const { return pass_; }

private:
    CustomRenderPass pass_;
};

} // namespace Engine
