// Generating 1 000 lines of mixed Chinese and Latin text (glyphs already in the atlas), beside
// HarfBuzz shaping the same lines alone with the same font, buffer and features: the difference
// is what rich text, line breaking, layout and quads cost on top of shaping.
#include "platform/font/Font.h"
#include "platform/font/TextGenerator.h"

#include <benchmark/benchmark.h>
#include <hb.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kLines = 1000;

// The text depends only on k, so every run generates the same input. Both steps, 7 and 5, share no
// factor with 12: the nine words of a line are all different (k = 0 picks 0, 5, 10, 3, 8, 1, 6,
// 11, 4), and whole lines repeat after 60.
std::u16string Line(int k)
{
    static const std::u16string_view words[] = {u"文字",   u"超链接", u"mixed", u"排版",       u"text",  u"引擎",
                                                u"layout", u"游戏",   u"glyph", u"中文和英文", u"atlas", u"换行"};
    std::u16string line = u"第";
    // Ten consecutive code points starting at 一, not the Chinese numerals in order.
    line += char16_t(u'一' + k % 10);
    line += u"行：";
    for (int w = 0; w < 9; ++w) {
        line += words[(k * 7 + w * 5) % 12];
        line += (w % 3 == 2) ? u"，" : u" ";
    }
    return line;
}

std::u16string Text()
{
    std::u16string text;
    for (int k = 0; k < kLines; ++k) {
        // The break goes between lines only, so the text does not end in an empty line.
        if (k) text += u'\n';
        text += Line(k);
    }
    return text;
}

TextGeneratorSettings Settings(const std::shared_ptr<Font>& font, bool wrap)
{
    TextGeneratorSettings settings;
    settings.Font = font;
    settings.FontSize = 24;
    // Wrapping stays on in both cases; the width alone decides whether lines break.
    settings.Extents = {wrap ? 300.0f : 4000.0f, 100000.0f};
    settings.HorizontalOverflow = HorizontalWrap::Wrap;
    settings.VerticalOverflow = VerticalWrap::Overflow;
    return settings;
}

void Generate(benchmark::State& state, bool wrap)
{
    auto font = Font::LoadDefault();
    std::u16string text = Text();
    TextGeneratorSettings settings = Settings(font, wrap);
    TextGenerator generator;
    generator.Populate(text, settings); // glyphs into the atlas
    for (auto _ : state) {
        // Text and settings are the same in each iteration, so the previous result is invalidated
        // to have Populate generate again.
        generator.Invalidate();
        generator.Populate(text, settings);
        benchmark::DoNotOptimize(generator.Quads().data());
    }
    state.counters["lines"] = double(generator.Lines().size());
    state.counters["quads"] = double(generator.Quads().size());
    // Counts source lines, not wrapped ones, which keeps the rate comparable with the shaping
    // benchmark.
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_GenerateNoWrap(benchmark::State& state) { Generate(state, false); }
void BM_GenerateWrapped(benchmark::State& state) { Generate(state, true); }

void BM_HarfBuzzShapingAlone(benchmark::State& state)
{
    auto font = Font::LoadDefault();
    std::vector<std::u16string> lines;
    for (int k = 0; k < kLines; ++k) lines.push_back(Line(k));
    // The value 0 turns these ligature features off over the whole buffer.
    const hb_feature_t features[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_buffer_t* buffer = hb_buffer_create();
    unsigned glyphs = 0;
    for (auto _ : state) {
        // Restarted per pass, so the counter reports one pass over the lines, not the sum of all
        // iterations.
        glyphs = 0;
        for (const std::u16string& line : lines) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(line.data()), int(line.size()), 0,
                                int(line.size()));
            // Clearing the buffer also dropped its direction, so it is set again for each line.
            // The guess fills only what is unset: it keeps left to right and takes the script from
            // the leading 第, so the mixed line is shaped as one Han run.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font->ShapingFont(), buffer, features, 3);
            glyphs += hb_buffer_get_length(buffer);
        }
        benchmark::DoNotOptimize(glyphs);
    }
    hb_buffer_destroy(buffer);
    state.counters["glyphs"] = double(glyphs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_HarfBuzzShapingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateNoWrap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWrapped)->Unit(benchmark::kMillisecond);
