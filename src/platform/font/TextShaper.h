// Shaping through HarfBuzz: a run of UTF-16 text in one font becomes glyphs with advances and
// offsets in font units, each tied to the index of the code unit it starts at (its cluster).
// Ligatures are off, so that every character keeps a glyph (and a quad) of its own; kerning and
// the font's other positioning stay on. Results are in font units, so one shaping serves every
// pixel size (best fit tries several).
//
// One shaper per user: it keeps HarfBuzz's buffer between runs. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct hb_buffer_t;

namespace Engine {

class Font;

struct ShapedGlyph {
    uint32_t Glyph = 0;   // glyph index in the font
    uint32_t Cluster = 0; // index of the first code unit of its character in the shaped text
    int32_t Advance = 0;  // pen advance, font units
    int32_t OffsetX = 0;  // offset from the pen, font units
    int32_t OffsetY = 0;
};

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Shapes text[begin, begin + length) left to right, with the rest of `text` as context, and
    // appends its glyphs to `out` in visual order; clusters are indices into `text`. Unpaired
    // surrogates shape as the replacement character.
    void Shape(const Font& font, std::u16string_view text, size_t begin, size_t length, std::vector<ShapedGlyph>& out);

private:
    hb_buffer_t* buffer_ = nullptr;
};

} // namespace Engine
