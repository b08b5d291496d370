// The text generator: lays a UTF-16 text out with its settings and yields plain data, glyph quads
// in text order, lines and characters (GeneratedText.h), plus the preferred size for layout. It
// knows no scene objects, textures or renderer vertices; the text component turns the quads into
// mesh vertices and the glyph atlas (Atlas()) into a texture.
//
// Coordinates (as the UI uses them): y grows upwards, the origin is the rectangle's pivot, and
// every position, width and height is in pixels = the rectangle's units x ScaleFactor. Extents
// are given in the rectangle's units. Glyphs are drawn at FontSize x ScaleFactor pixels.
//
// The quad policy: U+0020 (space), U+0009 (tab) and U+000A (line feed) get no quad, nor, with rich
// text on, does any tag span ("<" up to the next ">"); every other UTF-16 code unit gets exactly
// one quad, in text order (U+00A0 and U+3000 included: their quads sample a transparent texel).
// The second half of a surrogate pair, and any code unit that shaping merged into the glyph of
// the one before, gets an empty quad (four equal corners at its pen position). Lines that
// vertical truncation drops get no quads. So the single-character text "￣" gives one quad (four
// vertices) whenever its line fits.
//
// Line breaking: at the break opportunities of ICU's line breaker and beside every wide or
// fullwidth character (LineBreaker.h), never next to U+00A0; spaces at a break hang past the
// width. A line with no opportunity left is cut at the last code unit that fits (never inside a
// surrogate pair). No rule keeps punctuation off a line start.
//
// Other rules: a tab advances by four spaces; line pitch is each line's height times
// LineSpacing, and the block's height is the pitches of all lines but the last plus the last
// line's height; vertical truncation keeps the lines that fit the rectangle's height (possibly
// none); best fit picks the largest integer size in [MinSize, MaxSize] at which every line fits
// the width and the block fits the height (MinSize when none does); size tags keep their sizes.
// Shaping merges no ligatures; extra glyphs of one character are not drawn.
//
// One generator per user; it caches its last result. Main thread only.
#pragma once

#include "platform/font/GeneratedText.h"
#include "platform/font/GlyphAtlas.h"
#include "platform/font/LineBreaker.h"
#include "platform/font/RichText.h"
#include "platform/font/TextGeneratorSettings.h"
#include "platform/font/TextShaper.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class TextGenerator {
public:
    TextGenerator();
    ~TextGenerator();
    TextGenerator(const TextGenerator&) = delete;
    TextGenerator& operator=(const TextGenerator&) = delete;

    // Lays the text out and fills the results. Returns false, with empty results, when the
    // settings have no font. Does nothing when the text and settings equal the last call's and
    // the atlas has not been repacked since.
    bool Populate(std::u16string_view text, const TextGeneratorSettings& settings);
    // Forgets the cached result: the next Populate lays out again.
    void Invalidate();

    // The glyph quads of the last Populate, in text order (see the quad policy above).
    const std::vector<GlyphQuad>& Quads() const { return quads_; }
    // The lines that show (after truncation), top to bottom.
    const std::vector<GeneratedLine>& Lines() const { return lines_; }
    // One entry per UTF-16 code unit of the text.
    const std::vector<GeneratedCharacter>& Characters() const { return characters_; }
    // How many code units the lines that show cover (the whole text unless truncated).
    int VisibleCharacterCount() const { return visibleCharacterCount_; }
    // The font size the text was laid out at, in the rectangle's units (best fit's choice).
    int FontSizeUsed() const { return fontSizeUsed_; }
    // The atlas whose texture coordinates the quads carry; null without a font.
    GlyphAtlas* Atlas() const { return atlas_; }

    // The width of the widest line when nothing wraps, in pixels (best fit not applied).
    float PreferredWidth(std::u16string_view text, const TextGeneratorSettings& settings);
    // The height of all lines wrapped at the extents' width (when wrapping is on), nothing
    // truncated, in pixels (best fit not applied).
    float PreferredHeight(std::u16string_view text, const TextGeneratorSettings& settings);

private:
    struct LineSpan {
        size_t Begin = 0; // shown units [Begin, End), the line feed not included
        size_t End = 0;
        float Width = 0;
        float Ascent = 0;
        float Descent = 0; // positive, below the baseline
    };

    void Prepare(std::u16string_view text, const TextGeneratorSettings& settings);
    // the pixel size and advance of every shown unit at a base size
    void Measure(int basePixels);
    void Layout(int basePixels, bool wrap, float widthPixels);
    void BreakParagraph(size_t begin, size_t end, int basePixels, bool wrap, float widthPixels);
    bool GlueBeside(size_t at) const;
    size_t ForcedCut(size_t lineStart, size_t at, size_t end) const;
    void AddLine(size_t begin, size_t end, int basePixels);
    float BlockHeight(size_t lineCount, float lineSpacing) const;
    int ChooseBestFitSize(const TextGeneratorSettings& settings, float scale, float widthPixels, float heightPixels);
    void Emit(std::u16string_view text, const TextGeneratorSettings& settings, int basePixels, float scale);

    TextShaper shaper_;
    LineBreaker breaker_;

    // the prepared text: what shows, its styles and its shaping (font units)
    StyledText styled_;
    std::vector<ShapedGlyph> shaped_;
    std::vector<uint32_t> glyphOf_;
    std::vector<int32_t> advanceUnits_;
    std::vector<int32_t> offsetX_;
    std::vector<int32_t> offsetY_;
    std::vector<uint8_t> hasGlyph_;
    std::vector<uint16_t> pixelSize_;
    std::vector<float> advance_;
    std::vector<GeneratedCharacter> placed_;
    std::vector<float> baselines_;
    std::vector<const AtlasGlyph*> found_;
    std::vector<LineSpan> spans_;
    std::vector<GlyphKey> keys_;
    std::shared_ptr<Font> preparedFont_; // held, so that a new font at the old address is never mistaken for it
    bool preparedRichText_ = false;
    std::u16string preparedText_;
    float scale_ = 1.0f;
    float unitsToPixels_ = 0; // 1 / units per em
    float ascentUnits_ = 0;
    float descentUnits_ = 0;
    float spaceUnits_ = 0;

    // the results and what they were made from
    std::vector<GlyphQuad> quads_;
    std::vector<GeneratedLine> lines_;
    std::vector<GeneratedCharacter> characters_;
    int visibleCharacterCount_ = 0;
    int fontSizeUsed_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    bool cached_ = false;
    std::u16string cachedText_;
    TextGeneratorSettings cachedSettings_;
    uint64_t cachedRebuild_ = 0;
};

} // namespace Engine
