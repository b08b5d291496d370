// One pipeline frame at 1080 x 1920: a camera drawing a full-screen picture, then either the
// Kawase blur (4 passes, downsample 2, published as "_blurTexture") or, as the baseline, a
// feature that makes one plain full-screen copy into a temporary target; and the frame with no
// feature at all, so that each feature's own cost can be read off. All wait for the GPU.
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/KawaseBlur.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

// The baseline feature: one copy of what the camera drew into a full-size temporary target.
class PlainCopy final : public RendererFeature {
public:
    PlainCopy() : RendererFeature("PlainCopy") {}
    const char* TypeName() const override { return "PlainCopy"; }
    int Point() const override { return FramePoint::AfterTransparent; }
    void Run(CameraFrame& frame) override
    {
        auto target = frame.pipeline.GetTemporaryTarget(
            {frame.colorTarget.Width(), frame.colorTarget.Height(), true, 0}, "copy");
        frame.pipeline.Copy(frame.renderer, frame.colorTarget, target.get(), nullptr);
    }
};

enum class Feature { None, Blur, PlainCopy };

void RunPipelineFrames(benchmark::State& state, Feature feature)
{
    PlayerLoop loop(std::make_shared<ManualClock>());
    auto renderer = GlesRenderer::CreateOffscreen(Width, Height);
    auto pipeline = std::make_shared<RenderPipeline>();
    PipelineRenderer* owner = pipeline->AddRenderer("Default");
    if (feature == Feature::Blur) {
        KawaseBlurSettings settings;
        settings.blurMaterial = PackagedMaterials::Find("KawaseBlur");
        settings.blurPasses = 4;
        settings.downsample = 2;
        owner->Add<KawaseBlur>(settings);
    } else if (feature == Feature::PlainCopy) {
        owner->Add<PlainCopy>();
    }
    auto* camera = SceneObject::Create("Main Camera")->AttachComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(Height / 2.0f);
    camera->SetPosition({0, 0, -10});

    auto picture = Texture::Create(270, 480);
    std::vector<Color32> texels(270 * 480);
    for (int i = 0; i < 270 * 480; ++i)
        texels[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / 270), 90, 255};
    picture->WriteBlock(0, 0, 270, 480, texels);
    picture->Apply();
    const float w = Width / 2.0f, h = Height / 2.0f;
    const std::vector<UIVertex> quad = {
        UIVertex::Make({-w, -h, 0}, Color32::white(), {0, 0}), UIVertex::Make({-w, h, 0}, Color32::white(), {0, 1}),
        UIVertex::Make({w, h, 0}, Color32::white(), {1, 1}), UIVertex::Make({w, -h, 0}, Color32::white(), {1, 0})};
    DrawList list;
    list.sceneItems.push_back({{quad, Topology::Quads, nullptr, picture.get(), {}}, 0, nullptr});

    FrameStatistics stats;
    for (auto _ : state) {
        stats = pipeline->RenderFrame(*renderer, list);
        renderer->Finish();
    }
    state.counters["copies"] = stats.copies;
}

void BM_Frame1080x1920_KawaseBlur(benchmark::State& state) { RunPipelineFrames(state, Feature::Blur); }
BENCHMARK(BM_Frame1080x1920_KawaseBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame1080x1920_PlainCopy(benchmark::State& state) { RunPipelineFrames(state, Feature::PlainCopy); }
BENCHMARK(BM_Frame1080x1920_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame1080x1920_NoFeature(benchmark::State& state) { RunPipelineFrames(state, Feature::None); }
BENCHMARK(BM_Frame1080x1920_NoFeature)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
