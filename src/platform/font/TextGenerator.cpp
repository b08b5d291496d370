// The text generator: rich text, shaping per paragraph, line breaking, alignment, best fit, and
// the quads, lines and characters.
#include "platform/font/TextGenerator.h"

#include "platform/font/Font.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

namespace {

// slack for float sums when comparing widths and heights
constexpr float Tolerance = 0.001f;
// how far italic leans: x moves by this share of the height above the baseline
constexpr float ItalicSlant = 0.2f;
// A tab is a fixed advance of this many spaces, not a jump to a tab stop.
constexpr float TabSpaces = 4.0f;

// The nearest whole pixel (halves away from zero); plain arithmetic, no call into libm.
float RoundPixel(float value)
{
    // The negated test also catches NaN. Such values and huge ones are returned as they are, since
    // casting them to int64_t could be undefined.
    if (!(std::fabs(value) < 1e9f)) return value;
    return float(int64_t(value + (value >= 0.0f ? 0.5f : -0.5f)));
}

// These units move the pen but get no quad, so quad indices and character indices differ.
bool HasNoQuad(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n'; }
// White space that may hang past the line's end: it neither triggers a wrap nor counts in the
// line's width when it trails.
bool Hangs(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Zero, negative, infinite and NaN scales all become 1, so later products stay meaningful.
float ValidScale(float scale) { return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f; }

// Turns a size in text units into a pixel size from 1 to Font::MaximumPixelSize. In the default
// rounding mode halves go to the even number: 13 * 1.5 = 19.5 gives 20, 25 * 0.5 = 12.5 gives 12.
// The limits are tested before the cast, and NaN gives 1.
int PixelsFor(int size, float scale)
{
    float pixels = std::nearbyint(float(size) * scale);
    if (!(pixels >= 1.0f)) return 1;
    if (pixels > float(Font::MaximumPixelSize)) return Font::MaximumPixelSize;
    return int(pixels);
}

bool IsUpper(TextAlignment a)
{
    return a == TextAlignment::UpperLeft || a == TextAlignment::UpperCenter || a == TextAlignment::UpperRight;
}
bool IsLower(TextAlignment a)
{
    return a == TextAlignment::LowerLeft || a == TextAlignment::LowerCenter || a == TextAlignment::LowerRight;
}
bool IsLeft(TextAlignment a)
{
    return a == TextAlignment::UpperLeft || a == TextAlignment::MiddleLeft || a == TextAlignment::LowerLeft;
}
bool IsRight(TextAlignment a)
{
    return a == TextAlignment::UpperRight || a == TextAlignment::MiddleRight || a == TextAlignment::LowerRight;
}

} // namespace

TextGenerator::TextGenerator() = default;
TextGenerator::~TextGenerator() = default;

// Drops both caches: the finished output of Populate and the shaping kept by Prepare. Clearing the
// font pointer is enough for the latter, as Prepare is called only with a non-null font.
void TextGenerator::Invalidate()
{
    cached_ = false;
    preparedFont_ = nullptr;
}

// Parses and shapes the text into per-unit arrays in font units. No size, scale or width enters
// here, so the many layouts of a best-fit search, and later calls with the same font, text and
// richText flag, share one shaping.
void TextGenerator::Prepare(std::u16string_view text, const TextGeneratorSettings& settings)
{
    const Font& font = *settings.Font;
    if (preparedFont_ == settings.Font && preparedRichText_ == settings.RichText && preparedText_ == text) return;
    preparedFont_ = settings.Font;
    preparedRichText_ = settings.RichText;
    preparedText_.assign(text);
    unitsToPixels_ = 1.0f / float(font.UnitsPerEm());
    ascentUnits_ = float(font.Ascender());
    // The line gap is counted below the baseline, so Ascent + Descent of a line is its full pitch
    // at a line spacing of 1.
    descentUnits_ = float(-font.Descender() + font.LineGap());

    ParseRichText(text, settings.RichText, styled_);
    size_t count = styled_.Units.size();
    // Zeros are the right values for units that get no glyph of their own, such as line feeds or
    // the later characters of a ligature.
    glyphOf_.assign(count, 0);
    advanceUnits_.assign(count, 0);
    offsetX_.assign(count, 0);
    offsetY_.assign(count, 0);
    hasGlyph_.assign(count, 0);

    // one shaping per paragraph: the style of a run changes nothing of its shaping in font units
    std::u16string_view units(styled_.Units);
    size_t begin = 0;
    // `<=` lets an empty last paragraph through; `begin` passes `count` only after the paragraph
    // that ends there.
    while (begin <= count) {
        size_t end = units.find(u'\n', begin);
        if (end == std::u16string_view::npos) end = count;
        shaped_.clear();
        shaper_.Shape(font, units.substr(begin, end - begin), 0, end - begin, shaped_);
        for (const ShapedGlyph& glyph : shaped_) {
            // Clusters count from the start of the paragraph, so `begin` turns them into indices
            // of the whole text.
            size_t unit = begin + glyph.Cluster;
            if (unit >= end) continue;
            // Summed before the check for a second glyph: the advances of all glyphs of a cluster
            // count, even though one is drawn.
            advanceUnits_[unit] += glyph.Advance;
            if (hasGlyph_[unit]) continue; // a second glyph of one character is not drawn
            hasGlyph_[unit] = 1;
            glyphOf_[unit] = glyph.Glyph;
            offsetX_[unit] = glyph.OffsetX;
            offsetY_[unit] = glyph.OffsetY;
        }
        begin = end + 1;
    }
    uint32_t space = font.GlyphIndex(U' ');
    spaceUnits_ = 0;
    if (space != 0) {
        shaped_.clear();
        shaper_.Shape(font, u" ", 0, 1, shaped_);
        if (!shaped_.empty()) spaceUnits_ = float(shaped_[0].Advance);
    }
    // Without a usable space glyph a quarter em stands in: 250 units in a 1000-unit font, which
    // makes a tab one em wide.
    if (spaceUnits_ <= 0) spaceUnits_ = float(font.UnitsPerEm()) / 4.0f;
}

// Scales the font-unit advances to pixels, unrounded: 600 units of 1000 at 20 pixels give 12. It
// must run again whenever basePixels changes, while units under a size tag keep their own size,
// even during best fit.
void TextGenerator::Measure(int basePixels)
{
    size_t count = styled_.Units.size();
    pixelSize_.resize(count);
    advance_.resize(count);
    for (size_t v = 0; v < count; ++v) {
        const TextStyle& style = styled_.Styles[styled_.StyleOf[v]];
        int pixels = style.Size > 0 ? PixelsFor(style.Size, scale_) : basePixels;
        pixelSize_[v] = uint16_t(pixels);
        char16_t c = styled_.Units[v];
        float advance = 0.0f;
        if (c == u'\t') advance = TabSpaces * spaceUnits_ * float(pixels) * unitsToPixels_;
        else if (c != u'\n') advance = float(advanceUnits_[v]) * float(pixels) * unitsToPixels_;
        // Units of zero advance, such as combining marks, must not gain width, or they would push
        // their neighbours apart.
        if (style.Bold && advance > 0.0f) advance += Font::BoldExtraAdvance(pixels);
        advance_[v] = advance;
    }
}

// Trailing blanks stay in the span but not in its width, so alignment ignores them. The tallest
// unit, blanks included, sets the height of the whole line.
void TextGenerator::AddLine(size_t begin, size_t end, int basePixels)
{
    LineSpan span;
    span.Begin = begin;
    span.End = end;
    size_t last = end;
    while (last > begin && Hangs(styled_.Units[last - 1])) --last;
    float width = 0.0f;
    int largest = 0;
    for (size_t v = begin; v < end; ++v) {
        if (v < last) width += advance_[v];
        largest = std::max(largest, int(pixelSize_[v]));
    }
    if (largest == 0) largest = basePixels; // an empty line is as high as the text's size
    span.Width = width;
    span.Ascent = ascentUnits_ * float(largest) * unitsToPixels_;
    span.Descent = descentUnits_ * float(largest) * unitsToPixels_;
    spans_.push_back(span);
}

// Splits one paragraph, given without its line feed, into spans that join without gaps. A
// paragraph that fits is settled by the sum alone and the breaker is never set up for it.
void TextGenerator::BreakParagraph(size_t begin, size_t end, int basePixels, bool wrap, float widthPixels)
{
    if (wrap && end > begin) {
        float total = 0.0f;
        size_t last = end;
        while (last > begin && Hangs(styled_.Units[last - 1])) --last;
        for (size_t v = begin; v < last; ++v) total += advance_[v];
        wrap = !(total <= widthPixels + Tolerance);
    }
    if (!wrap || end == begin) {
        AddLine(begin, end, basePixels);
        return;
    }

    // Positions given to and returned by the breaker count from the paragraph's start, hence the
    // `- begin` and `begin +` below. The view points into styled_.Units, which must not change
    // during the loop.
    breaker_.SetParagraph(std::u16string_view(styled_.Units).substr(begin, end - begin));
    size_t lineStart = begin;
    while (lineStart < end) {
        float x = 0.0f;
        size_t lineEnd = end;
        for (size_t v = lineStart; v < end; ++v) {
            float advance = advance_[v];
            // A blank widens x but cannot start a new line itself; the next visible unit does,
            // which leaves the blanks at the end of the line before.
            if (Hangs(styled_.Units[v])) {
                x += advance;
                continue;
            }
            // A line keeps at least one unit, or a box narrower than a character would loop
            // forever. With units of 12 pixels and a width of 100, eight take 96 and the ninth
            // would reach 108, so the break is sought from there. Zero-advance units stay with
            // what precedes them.
            if (v > lineStart && advance > 0.0f && x + advance > widthPixels + Tolerance) {
                // the latest opportunity, or, in a word longer than the line, right here
                size_t opportunity = begin + breaker_.LastOpportunity(lineStart - begin, v - begin);
                lineEnd = opportunity > lineStart ? opportunity : ForcedCut(lineStart, v, end);
                break;
            }
            x += advance;
        }
        AddLine(lineStart, lineEnd, basePixels);
        lineStart = lineEnd;
    }
}

// Needs a unit on both sides: `at` must be at least 1 and less than the number of units.
bool TextGenerator::GlueBeside(size_t at) const
{
    return LineBreaker::IsGlue(styled_.Units[at - 1]) || LineBreaker::IsGlue(styled_.Units[at]);
}

// Returns a cut greater than lineStart and no greater than `end`, so BreakParagraph always moves
// on. Going forward may make the line wider than the box; reaching `end` means that no allowed cut
// was left.
size_t TextGenerator::ForcedCut(size_t lineStart, size_t at, size_t end) const
{
    // not next to a no-break space, even here: back to an earlier unit, or else on past the width
    auto bad = [&](size_t cut) { return GlueBeside(cut) || U16_IS_TRAIL(styled_.Units[cut]); };
    size_t cut = at;
    while (cut > lineStart + 1 && bad(cut)) --cut;
    if (!bad(cut)) return cut;
    cut = at + 1;
    while (cut < end && bad(cut)) ++cut;
    return cut;
}

// Rebuilds spans_ from scratch at one base size, after Prepare. Explicit line feeds split the text
// even without wrapping.
void TextGenerator::Layout(int basePixels, bool wrap, float widthPixels)
{
    Measure(basePixels);
    spans_.clear();
    size_t count = styled_.Units.size();
    std::u16string_view units(styled_.Units);
    size_t begin = 0;
    while (true) {
        size_t end = units.find(u'\n', begin);
        if (end == std::u16string_view::npos) end = count;
        BreakParagraph(begin, end, basePixels, wrap, widthPixels);
        // Tested after the paragraph is added, so empty text yields one line and "a\n" yields two.
        // spans_ is therefore never empty after a layout.
        if (end >= count) break;
        begin = end + 1;
    }
}

// Line spacing stretches the pitch between lines but not the last line: three lines of 20 at
// spacing 1.5 take 30 + 30 + 20 = 80. It reads the spans of the latest Layout.
float TextGenerator::BlockHeight(size_t lineCount, float lineSpacing) const
{
    if (lineCount == 0) return 0.0f;
    float height = 0.0f;
    for (size_t i = 0; i + 1 < lineCount; ++i) height += (spans_[i].Ascent + spans_[i].Descent) * lineSpacing;
    return height + spans_[lineCount - 1].Ascent + spans_[lineCount - 1].Descent;
}

// Bisects whole sizes, before scaling, and takes it that sizes below a fitting one fit too. If
// none fits, the lowest is returned. Each probe overwrites spans_ and the measured advances, so
// Populate must lay out again with the result.
int TextGenerator::ChooseBestFitSize(const TextGeneratorSettings& settings, float scale, float widthPixels,
                                     float heightPixels)
{
    // A MinSize above MaxSize shrinks the range to MaxSize alone, and sizes below 1 are raised to
    // 1.
    int low = std::max(1, std::min(settings.MinSize, settings.MaxSize));
    int high = std::max(low, settings.MaxSize);
    high = std::min(high, Font::MaximumPixelSize);
    low = std::min(low, high);
    bool wrap = settings.HorizontalOverflow == HorizontalWrap::Wrap;
    auto fits = [&](int size) {
        Layout(PixelsFor(size, scale), wrap, widthPixels);
        // Height is tested first, then width. Width matters even when wrapping, since a single
        // character or a glued stretch can be wider than the box.
        if (BlockHeight(spans_.size(), settings.LineSpacing) > heightPixels + Tolerance) return false;
        for (const LineSpan& span : spans_)
            if (span.Width > widthPixels + Tolerance) return false;
        return true;
    };
    int best = low;
    while (low <= high) {
        // From 10 to 40 the first probe is 25; if it fits, the search goes on in 26 to 40,
        // otherwise in 10 to 24.
        int middle = low + (high - low) / 2;
        if (fits(middle)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

// Runs Prepare, the optional size search, Layout and Emit in that order, each reading what the one
// before left in the members. Without a font it returns false with empty results.
bool TextGenerator::Populate(std::u16string_view text, const TextGeneratorSettings& settings)
{
    // The rebuild count is part of the key because the cached quads hold texture coordinates,
    // which go stale when the atlas is rebuilt.
    if (cached_ && settings == cachedSettings_ && text == cachedText_ && atlas_ &&
        atlas_->RebuildCount() == cachedRebuild_)
        return true;
    cached_ = false;
    quads_.clear();
    lines_.clear();
    characters_.clear();
    visibleCharacterCount_ = 0;
    fontSizeUsed_ = 0;
    atlas_ = nullptr;
    if (!settings.Font) return false;

    float scale = ValidScale(settings.ScaleFactor);
    scale_ = scale;
    Prepare(text, settings);
    float widthPixels = settings.Extents.x * scale;
    float heightPixels = settings.Extents.y * scale;

    int size = std::max(1, settings.FontSize);
    if (settings.BestFit) size = ChooseBestFitSize(settings, scale, widthPixels, heightPixels);
    fontSizeUsed_ = size;
    int basePixels = PixelsFor(size, scale);
    Layout(basePixels, settings.HorizontalOverflow == HorizontalWrap::Wrap, widthPixels);
    // The atlas is picked by the requested FontSize, not by the best-fit result, so it stays the
    // same whatever size the search settles on.
    atlas_ = &settings.Font->AtlasFor(PixelsFor(std::max(1, settings.FontSize), scale));
    Emit(text, settings, basePixels, scale);

    cachedText_.assign(text);
    cachedSettings_ = settings;
    // Read after Emit, which may itself add glyphs and cause a rebuild; an earlier count would
    // make the next identical call miss the cache.
    cachedRebuild_ = atlas_->RebuildCount();
    cached_ = true;
    return true;
}

// Turns the spans into characters, lines and quads, in scaled pixels with y upwards and the pivot
// as origin. Pen positions come first, glyphs are then ensured in the atlas, and only after that
// are quads built.
void TextGenerator::Emit(std::u16string_view text, const TextGeneratorSettings& settings, int basePixels, float scale)
{
    const std::u16string& units = styled_.Units;
    float width = settings.Extents.x * scale;
    float height = settings.Extents.y * scale;
    // With a width of 200 and a pivot of 0.5 the box runs from -100 to 100.
    float left = -settings.Pivot.x * width;
    float right = left + width;
    float bottom = -settings.Pivot.y * height;
    float top = bottom + height;
    float spacing = settings.LineSpacing;

    size_t shown = spans_.size();
    if (settings.VerticalOverflow == VerticalWrap::Truncate) {
        // the most lines whose block fits, in one pass
        shown = 0;
        float pitches = 0.0f;
        // No early exit: with spacing below 1 a small line after a tall one can bring the block
        // back within the box. Lines of 60 and 10 at spacing 0.5 need 30 + 10 = 40, so both fit a
        // height of 50.
        for (size_t k = 0; k < spans_.size(); ++k) {
            float lineHeight = spans_[k].Ascent + spans_[k].Descent;
            if (pitches + lineHeight <= height + Tolerance) shown = k + 1;
            pitches += lineHeight * spacing;
        }
    }
    float blockHeight = BlockHeight(shown, spacing);
    float blockTop = top;
    // Middle alignment halves the spare height: a block of 40 in 100 starts 30 below the top. If
    // the block is taller than the box, the difference is negative and it sticks out equally at
    // both ends.
    if (IsLower(settings.Alignment)) blockTop = bottom + blockHeight;
    else if (!IsUpper(settings.Alignment)) blockTop = top - (height - blockHeight) * 0.5f;

    // pen positions of every shown unit, and the lines
    characters_.resize(text.size()); // every entry is written below
    std::vector<GeneratedCharacter>& placed = placed_;
    placed.resize(units.size()); // every shown unit lies on a line or ends one
    std::vector<float>& baselines = baselines_;
    baselines.assign(spans_.size(), 0.0f);
    float lineTop = blockTop;
    float penEnd = left;
    float lastTop = blockTop;
    // Covers the truncated lines too, since their characters still need a cursor; only lines_ is
    // limited to the shown ones.
    for (size_t i = 0; i < spans_.size(); ++i) {
        const LineSpan& span = spans_[i];
        float x = left;
        if (IsRight(settings.Alignment)) x = right - span.Width;
        else if (!IsLeft(settings.Alignment)) x = left + (width - span.Width) * 0.5f;
        baselines[i] = lineTop - span.Ascent;
        for (size_t v = span.Begin; v < span.End; ++v) {
            float advance = advance_[v];
            placed[v] = {{x, lineTop}, advance, -1};
            x += advance;
        }
        // the line feed that ends the line sits where its line ends
        if (span.End < units.size() && units[span.End] == u'\n') placed[span.End] = {{x, lineTop}, 0.0f, -1};
        if (i < shown) {
            GeneratedLine line;
            // The first line starts at 0 even if tags lead the text. An empty later line has no
            // unit of its own, so it starts just after the line feed before it: in "a\n\nb" the
            // second line starts at 1 + 1 = 2.
            line.FirstCharacter = i == 0                  ? 0
                                  : span.Begin < span.End ? styled_.Source[span.Begin]
                                                          : styled_.Source[span.Begin - 1] + 1;
            line.Top = lineTop;
            line.Height = span.Ascent + span.Descent;
            line.Width = span.Width;
            lines_.push_back(line);
        }
        penEnd = x;
        lastTop = lineTop;
        lineTop -= (span.Ascent + span.Descent) * spacing;
    }
    // Counted in units of the original text, tags included, up to the first unit of the first
    // hidden line. With no line shown it keeps the 0 set by Populate.
    if (shown == spans_.size()) visibleCharacterCount_ = int(text.size());
    else if (shown > 0)
        visibleCharacterCount_ = spans_[shown].Begin < units.size() ? styled_.Source[spans_[shown].Begin]
                                                                    : int(text.size());

    // the glyphs the shown lines need, all in the atlas before any texture coordinate is read
    size_t shownEnd = shown == 0 ? 0 : (shown < spans_.size() ? spans_[shown].Begin : units.size());
    found_.resize(shownEnd);
    keys_.clear();
    auto keyOf = [&](size_t v) {
        // Size and bold select the bitmap. Italic is left out because it is made by slanting the
        // quad, so upright and italic text share glyphs.
        return GlyphKey{glyphOf_[v], pixelSize_[v], styled_.Styles[styled_.StyleOf[v]].Bold};
    };
    for (size_t v = 0; v < shownEnd; ++v)
        if (hasGlyph_[v] && !HasNoQuad(units[v])) {
            found_[v] = atlas_->Find(keyOf(v));
            if (!found_[v] || !found_[v]->Placed) keys_.push_back(keyOf(v));
        }
    if (!keys_.empty()) {
        settings.Font->EnsureGlyphs(*atlas_, keys_);
        // adding may have repacked the atlas: look every glyph up anew
        for (size_t v = 0; v < shownEnd; ++v)
            if (hasGlyph_[v] && !HasNoQuad(units[v])) found_[v] = atlas_->Find(keyOf(v));
    }

    quads_.reserve(shownEnd);
    Color32 plainColor(settings.Color);
    Vector2 transparent = atlas_->TransparentUv();
    size_t line = 0;
    for (size_t v = 0; v < shownEnd; ++v) {
        while (line + 1 < shown && v >= spans_[line + 1].Begin) ++line;
        char16_t c = units[v];
        if (HasNoQuad(c)) continue;
        const TextStyle& style = styled_.Styles[styled_.StyleOf[v]];
        Color32 color = style.HasColor ? style.Color : plainColor;
        float baseline = RoundPixel(baselines[line]);
        float penX = placed[v].Cursor.x;
        GlyphQuad quad;
        quad.Character = styled_.Source[v];
        for (Color32& corner : quad.Colors) corner = color;
        for (Vector2& uv : quad.Uv) uv = transparent;
        // A unit without a glyph, such as the later part of a ligature, keeps this zero-area quad
        // at the pen, so that each shown unit other than a blank or line feed has one.
        float x0 = penX, x1 = penX, y0 = baseline, y1 = baseline; // left, right, top, bottom
        if (hasGlyph_[v]) {
            float toPixels = float(pixelSize_[v]) * unitsToPixels_;
            const AtlasGlyph* glyph = found_[v];
            if (glyph && glyph->Width > 0 && glyph->Height > 0) {
                // Only the drawn position is rounded, while penX keeps its fraction, so rounding
                // errors do not add up along the line.
                x0 = RoundPixel(penX + float(offsetX_[v]) * toPixels) + float(glyph->Left);
                y0 = baseline + RoundPixel(float(offsetY_[v]) * toPixels) + float(glyph->Top);
                x1 = x0 + float(glyph->Width);
                y1 = y0 - float(glyph->Height);
                Vector2 uvMin = atlas_->UvMin(*glyph);
                Vector2 uvMax = atlas_->UvMax(*glyph);
                // Corners run top left, top right, bottom right, bottom left, in step with
                // Position below; the atlas minimum belongs to the glyph's top left.
                quad.Uv[0] = {uvMin.x, uvMin.y};
                quad.Uv[1] = {uvMax.x, uvMin.y};
                quad.Uv[2] = {uvMax.x, uvMax.y};
                quad.Uv[3] = {uvMin.x, uvMax.y};
            } else {
                // a glyph with nothing to draw (U+00A0, U+3000) still covers its cell
                x1 = penX + placed[v].Advance;
                y0 = baseline + ascentUnits_ * toPixels;
                y1 = baseline - descentUnits_ * toPixels;
            }
        }
        quad.Position[0] = {x0, y0};
        quad.Position[1] = {x1, y0};
        quad.Position[2] = {x1, y1};
        quad.Position[3] = {x0, y1};
        // The shear is taken about the baseline: a corner 20 pixels above it moves 4 to the right,
        // one 5 below moves 1 to the left. The pen and the advances are unaffected.
        if (style.Italic)
            for (Vector2& corner : quad.Position) corner.x += (corner.y - baseline) * ItalicSlant;
        // Must be set before characters_ copies `placed` below, and before push_back, while the
        // size still equals the new quad's index.
        placed[v].Quad = int32_t(quads_.size());
        quads_.push_back(quad);
    }

    // every code unit of the text: shown ones from the layout, tags where the next shown unit is
    size_t v = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (v < units.size() && size_t(styled_.Source[v]) == i) {
            characters_[i] = placed[v];
            ++v;
        } else {
            // Tags get a cursor but no advance and no quad. Those after the last shown unit take
            // the pen position where the last line ended.
            Vector2 at = v < units.size() ? placed[v].Cursor : Vector2{penEnd, lastTop};
            characters_[i] = {at, 0.0f, -1};
        }
    }
}

// The widest line in scaled pixels, broken at line feeds only and without best fit. It reuses
// styled_ and spans_ but leaves the quads, lines and characters of the last Populate as they were,
// so that cache stays valid.
float TextGenerator::PreferredWidth(std::u16string_view text, const TextGeneratorSettings& settings)
{
    if (!settings.Font) return 0.0f;
    float scale = ValidScale(settings.ScaleFactor);
    scale_ = scale;
    Prepare(text, settings);
    Layout(PixelsFor(std::max(1, settings.FontSize), scale), false, 0.0f);
    float widest = 0.0f;
    for (const LineSpan& span : spans_) widest = std::max(widest, span.Width);
    return widest;
}

// The height at the requested FontSize, wrapped to Extents.x if wrapping is on; Extents.y and best
// fit play no part. Empty text still measures one line.
float TextGenerator::PreferredHeight(std::u16string_view text, const TextGeneratorSettings& settings)
{
    if (!settings.Font) return 0.0f;
    float scale = ValidScale(settings.ScaleFactor);
    scale_ = scale;
    Prepare(text, settings);
    Layout(PixelsFor(std::max(1, settings.FontSize), scale), settings.HorizontalOverflow == HorizontalWrap::Wrap,
           settings.Extents.x * scale);
    return BlockHeight(spans_.size(), settings.LineSpacing);
}

} // namespace Engine
