// The rich-text markup of UI text: <color=red>, <color=#RRGGBB>, <color=#RRGGBBAA> (also #RGB and
// #RGBA, either case, optionally quoted), <size=N>, <b>, <i>, each closed by </color>, </size>,
// </b>, </i>. Every span from "<" to the next ">" is a tag and shows nothing, whether it is one
// of these or not, so a user of the quads can tell tags from text by the angle brackets alone.
// A "<" with no ">" after it is text. A closing tag ends the latest open tag of its kind; one
// without an open tag does nothing. A tag with a value it cannot read keeps the style as it was
// (and still pairs with its closing tag).
//
// The parse is one pass over the text. Each kind keeps at most MaximumNesting open values;
// deeper tags still pair with their closing tags but change nothing.
#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextStyle {
    Color32 Color; // used when HasColor; otherwise the text's colour
    bool HasColor = false;
    int Size = 0; // font size from a size tag; 0 for the text's own size
    bool Bold = false;
    bool Italic = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A text split into what shows (tags removed) and the style of every shown code unit.
struct StyledText {
    std::u16string Units;          // the shown code units, in text order
    std::vector<int32_t> Source;   // for each shown unit, its index in the original text
    std::vector<uint32_t> StyleOf; // for each shown unit, its index in Styles
    std::vector<TextStyle> Styles; // Styles[0] is the plain style
};

inline constexpr int MaximumNesting = 64;

// Fills `out` from `text`. With richText off every code unit shows, in the plain style.
void ParseRichText(std::u16string_view text, bool richText, StyledText& out);
// Reads a colour value of a color tag: a name (red, green, blue, ...) or #RRGGBB[AA] / #RGB[A].
bool ParseTagColor(std::u16string_view value, Color32& out);

} // namespace Engine
