// Lays arbitrary UTF-16 text (unpaired surrogates, unclosed and unknown tags, deep nesting) out
// with settings taken from the first bytes, and checks the quad policy on the way. Before the
// fuzzed inputs, texts too long for the input limit: 100 000 nested tags of each kind.
#include "platform/font/Font.h"
#include "platform/font/TextGenerator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Engine;

namespace {

std::shared_ptr<Font> font;

void Generate(const std::u16string& text, const TextGeneratorSettings& settings)
{
    TextGenerator generator;
    generator.Populate(text, settings);
    generator.PreferredWidth(text, settings);
    generator.PreferredHeight(text, settings);
    if (generator.Characters().size() != text.size()) std::abort();
    // a quad never belongs to a space, tab, line feed or a character outside the text
    for (const GlyphQuad& quad : generator.Quads()) {
        if (quad.Character < 0 || size_t(quad.Character) >= text.size()) std::abort();
        char16_t c = text[size_t(quad.Character)];
        if (c == u' ' || c == u'\t' || c == u'\n') std::abort();
    }
}

TextGeneratorSettings Settings(uint8_t flags, uint8_t alignment, uint8_t size, uint8_t width)
{
    static const int sizes[] = {12, 24, 30, 48}; // a few sizes: one atlas each
    TextGeneratorSettings settings;
    settings.Font = font;
    settings.RichText = (flags & 1) != 0;
    settings.HorizontalOverflow = (flags & 2) ? HorizontalWrap::Overflow : HorizontalWrap::Wrap;
    settings.VerticalOverflow = (flags & 4) ? VerticalWrap::Overflow : VerticalWrap::Truncate;
    settings.BestFit = (flags & 8) != 0;
    settings.LineSpacing = (flags & 16) ? -0.5f : (flags & 32) ? 2.0f : 1.0f;
    settings.Alignment = TextAlignment(alignment % 9);
    settings.FontSize = sizes[size % 4];
    settings.MinSize = 4;
    settings.MaxSize = 64;
    settings.Extents = {float(width) * 4.0f, float(size) * 2.0f};
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    font = Font::LoadDefault();
    const int depth = 100000;
    for (const char16_t* open : {u"<b>", u"<i>", u"<color=#FF000080>", u"<size=40>", u"<x>", u"<"}) {
        std::u16string text;
        for (int k = 0; k < depth; ++k) text += open;
        text += u"深 text";
        Generate(text, Settings(1, 0, 2, 100));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    TextGeneratorSettings settings = Settings(data[0], data[1], data[2], data[3]);
    std::u16string text;
    for (size_t at = 4; at + 1 < size; at += 2) text += char16_t(data[at] | (data[at + 1] << 8));
    Generate(text, settings);
    return 0;
}
