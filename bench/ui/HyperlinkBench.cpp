// The hyperlink pass on a 10 000-character text with 100 links: the hyperlink text's whole mesh
// build (layout, link search, character map, boxes, recolouring, underlines), beside the same
// text's layout through the text generator alone and through the plain text component (layout
// and plain mesh), and the link search alone. Every iteration lays the text out anew (the
// generator's cached result is dropped first); the glyphs are in the atlas already.
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/font/TextGenerator.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/text/HyperlinkParser.h"
#include "ui/text/TextHyperlink.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Engine::UI;

constexpr int kLinks = 100;

// 100 pieces of 100 code units: 66 of mixed Chinese and Latin text and a link of 34.
std::u16string LinkedText()
{
    static const std::u16string_view words[] = {u"文字",    u"超链接", u"mixed ", u"排版",       u"text ",  u"引擎",
                                                u"layout ", u"游戏",   u"glyph ", u"中文和英文", u"atlas ", u"换行"};
    std::u16string text;
    for (int k = 0; k < kLinks; ++k) {
        std::u16string piece;
        for (int w = 0; piece.size() < 66; ++w) piece += words[(k * 7 + w * 5) % 12];
        piece.resize(66);
        std::u16string target = u"https://x.cn/";
        target += char16_t(u'0' + k / 10);
        target += char16_t(u'0' + k % 10);
        text += piece + u"<a href=" + target + u">公告</a>";
    }
    return text;
}

// A device of its own, a screen-wide canvas and one text of type T on it.
template <class T>
struct Scene {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    T* text = nullptr;

    Scene()
    {
        const std::string root = (std::filesystem::temp_directory_path() / "stagehand-bench-ui").string();
        Engine::Device::SetCurrent(Engine::Device::CreateEmulated(root, Engine::PlatformId::Android));
        UIRectangle* canvas = UIRectangle::Of(UIRectangle::CreateObject("Canvas"));
        canvas->Owner()->AttachComponent<Canvas>();
        UIRectangle* rect = UIRectangle::Of(UIRectangle::CreateObject("text", canvas->Owner()));
        rect->SetSizeDelta({1000, 100000});
        text = rect->Owner()->AttachComponent<T>();
        text->SetFontSize(20);
        text->SetVerticalOverflow(Engine::VerticalWrap::Overflow);
        text->SetText16(LinkedText());
        RebuildRegistry::ForceUpdate();
    }
    ~Scene() { Engine::Device::SetCurrent(nullptr); }

    void Rebuild()
    {
        text->CachedGenerator().Invalidate();
        text->SetMeshDirty();
        RebuildRegistry::ForceUpdate();
    }
};

void Count(benchmark::State& state, size_t characters)
{
    state.SetItemsProcessed(state.iterations() * int64_t(characters));
}

void BM_HyperlinkMeshBuild(benchmark::State& state)
{
    Scene<Hyperlink::TextHyperlink> scene;
    for (auto _ : state) scene.Rebuild();
    state.counters["links"] = double(scene.text->Links().size());
    state.counters["boxes"] = double([&] {
        size_t boxes = 0;
        for (const auto& link : scene.text->Links()) boxes += link.Boxes.size();
        return boxes;
    }());
    state.counters["vertices"] = double(scene.text->GetCanvasRenderer()->VertexCount());
    Count(state, scene.text->GetText16().size());
}

void BM_PlainTextMeshBuild(benchmark::State& state)
{
    Scene<Text> scene;
    for (auto _ : state) scene.Rebuild();
    state.counters["vertices"] = double(scene.text->GetCanvasRenderer()->VertexCount());
    Count(state, scene.text->GetText16().size());
}

void BM_GeneratorAlone(benchmark::State& state)
{
    Scene<Text> scene;
    const Engine::TextGeneratorSettings settings = scene.text->GetGenerationSettings(scene.text->Rectangle()->Size());
    const std::u16string text = scene.text->GetText16();
    Engine::TextGenerator generator;
    for (auto _ : state) {
        generator.Invalidate();
        generator.Populate(text, settings);
        benchmark::DoNotOptimize(generator.Quads().data());
    }
    state.counters["quads"] = double(generator.Quads().size());
    Count(state, text.size());
}

void BM_LinkSearchAlone(benchmark::State& state)
{
    const std::u16string text = LinkedText();
    const std::vector<Hyperlink::RegexPattern> patterns = Hyperlink::TextHyperlink().linkRegexPattern;
    Hyperlink::HyperlinkParser parser;
    Hyperlink::ParseResult result;
    for (auto _ : state) {
        parser.Parse(text, patterns, result);
        benchmark::DoNotOptimize(result.Links.data());
    }
    state.counters["links"] = double(result.Links.size());
    Count(state, text.size());
}

} // namespace

BENCHMARK(BM_HyperlinkMeshBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextMeshBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratorAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkSearchAlone)->Unit(benchmark::kMicrosecond);
