// The one-pass rich-text parser.
#include "platform/font/RichText.h"

#include "platform/font/Font.h"

#include <algorithm>
#include <optional>

namespace Engine {

namespace {

// Names must be lower case: ParseTagColor lowers only the tag's value before comparing, so an
// entry holding a capital could not match.
struct NamedColor {
    std::u16string_view Name;
    Color32 Value;
};

const NamedColor NamedColors[] = {
    {u"aqua", {0, 255, 255, 255}},    {u"black", {0, 0, 0, 255}},           {u"blue", {0, 0, 255, 255}},
    {u"brown", {165, 42, 42, 255}},   {u"cyan", {0, 255, 255, 255}},        {u"darkblue", {0, 0, 160, 255}},
    {u"fuchsia", {255, 0, 255, 255}}, {u"green", {0, 128, 0, 255}},         {u"grey", {128, 128, 128, 255}},
    {u"gray", {128, 128, 128, 255}},  {u"lightblue", {173, 216, 230, 255}}, {u"lime", {0, 255, 0, 255}},
    {u"magenta", {255, 0, 255, 255}}, {u"maroon", {128, 0, 0, 255}},        {u"navy", {0, 0, 128, 255}},
    {u"olive", {128, 128, 0, 255}},   {u"orange", {255, 165, 0, 255}},      {u"purple", {128, 0, 128, 255}},
    {u"red", {255, 0, 0, 255}},       {u"silver", {192, 192, 192, 255}},    {u"teal", {0, 128, 128, 255}},
    {u"white", {255, 255, 255, 255}}, {u"yellow", {255, 255, 0, 255}},
};

// The value of one hex digit, as in 'b' - 'a' + 10 = 11, or -1 for other characters, which
// ParseTagColor takes as a reason to reject the whole colour.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Drops outer spaces first, then one pair of matching quotes, so ` "red" ` gives `red`. Spaces
// inside the quotes stay, and a lone quote is kept because the pair needs two characters.
std::u16string_view Trim(std::u16string_view s)
{
    while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// Reads digits with an optional fraction and rounds halves up: "12.5" gives 13, "12.49" gives 12
// and "0" is raised to 1. A sign, a unit or a leading dot fails and leaves `out` untouched.
bool ParseSize(std::u16string_view value, int& out)
{
    if (value.empty()) return false;
    long whole = 0;
    size_t i = 0;
    // The cap is applied at each digit, so a very long number cannot overflow `whole` or the later
    // cast to int.
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        whole = std::min(whole * 10 + (value[i] - u'0'), 1000000L);
    if (i == 0) return false;
    bool roundUp = false;
    if (i < value.size() && value[i] == u'.') {
        ++i;
        // The first decimal alone decides the rounding; the digits after it are only stepped over.
        if (i < value.size() && value[i] >= u'5' && value[i] <= u'9') roundUp = true;
        while (i < value.size() && value[i] >= u'0' && value[i] <= u'9') ++i;
    }
    if (i != value.size()) return false;
    out = std::clamp(int(whole + (roundUp ? 1 : 0)), 1, Font::MaximumPixelSize);
    return true;
}

// One kind's open values: at most MaximumNesting kept, the depth counted beyond that.
template <typename T>
struct NestedValue {
    // Values.size() stays the smaller of Depth and MaximumNesting, which is how Pop can tell a
    // stored value from one that was only counted.
    std::vector<T> Values;
    int Depth = 0;

    void Push(const T& value)
    {
        if (Depth < MaximumNesting) Values.push_back(value);
        ++Depth;
    }
    void Pop()
    {
        // A closing tag with nothing open must not take Depth below zero, or the next opening tag
        // would be lost in the count.
        if (Depth == 0) return;
        --Depth;
        // With 65 tags open, 64 values are stored. The first Pop brings Depth to 64 and removes
        // nothing; the second brings it to 63 and drops the last value.
        if (size_t(Depth) < Values.size()) Values.pop_back();
    }
};

} // namespace

// Hex forms are told apart by their digit count, and names are compared without regard to ASCII
// case. `out` is written only on success, so the caller can fall back on failure.
bool ParseTagColor(std::u16string_view value, Color32& out)
{
    value = Trim(value);
    if (value.empty()) return false;
    if (value[0] == u'#') {
        std::u16string_view hex = value.substr(1);
        int digits[8];
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        for (size_t k = 0; k < hex.size(); ++k)
            if ((digits[k] = HexDigit(hex[k])) < 0) return false;
        // Alpha starts opaque, which is what the three- and six-digit forms leave in place.
        uint8_t channel[4] = {0, 0, 0, 255};
        // A short digit stands for itself doubled: 8 * 17 = 136 = 0x88, so #F80 gives 255, 136, 0.
        // The long form joins pairs: "80" is 8 * 16 + 0 = 128.
        if (hex.size() <= 4)
            for (size_t k = 0; k < hex.size(); ++k) channel[k] = uint8_t(digits[k] * 17);
        else
            for (size_t k = 0; k < hex.size() / 2; ++k) channel[k] = uint8_t(digits[2 * k] * 16 + digits[2 * k + 1]);
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    for (const NamedColor& named : NamedColors) {
        if (named.Name.size() != value.size()) continue;
        bool same = true;
        for (size_t k = 0; k < value.size() && same; ++k) {
            char16_t c = value[k];
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
            same = c == named.Name[k];
        }
        if (same) {
            out = named.Value;
            return true;
        }
    }
    return false;
}

// Tags only change the open values and counters; a TextStyle is built from them when the next
// shown unit arrives. Units, Source and StyleOf grow in step, one entry per shown unit, and Source
// rises strictly, which lets TextGenerator walk it beside the original text.
void ParseRichText(std::u16string_view text, bool richText, StyledText& out)
{
    out.Units.clear();
    out.Source.clear();
    out.StyleOf.clear();
    // `out` may be reused from an earlier call, so the styles are reset to the single plain one
    // that index 0 must mean.
    out.Styles.assign(1, TextStyle{});
    out.Units.reserve(text.size());
    out.Source.reserve(text.size());
    out.StyleOf.reserve(text.size());
    if (!richText) {
        out.Units.assign(text);
        for (size_t i = 0; i < text.size(); ++i) out.Source.push_back(int32_t(i));
        out.StyleOf.assign(text.size(), 0);
        return;
    }

    // An empty optional records an open tag whose colour could not be read while no colour was in
    // force; it keeps the nesting right without setting a colour.
    NestedValue<std::optional<Color32>> colors;
    NestedValue<int> sizes;
    int bold = 0;
    int italic = 0;
    bool styleChanged = false;
    size_t noCloseFrom = text.size() + 1; // from here on no ">" follows: every "<" is text

    size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        // Once a search for ">" has failed, later "<" skip it, so a text full of "<" is not
        // scanned to its end again and again.
        if (c == u'<' && i < noCloseFrom) {
            size_t close = text.find(u'>', i + 1);
            if (close == std::u16string_view::npos) {
                noCloseFrom = i;
            } else {
                std::u16string_view tag = text.substr(i + 1, close - i - 1);
                bool closing = !tag.empty() && tag[0] == u'/';
                if (closing) tag.remove_prefix(1);
                size_t equals = tag.find(u'=');
                // With no "=", `equals` is npos and substr takes the whole tag. Names are
                // case-sensitive, unlike colour names.
                std::u16string_view name = Trim(tag.substr(0, equals));
                std::u16string_view value = equals == std::u16string_view::npos ? std::u16string_view{}
                                                                                : tag.substr(equals + 1);
                // `<b=1>` is not a bold tag: it falls through and is merely hidden.
                if (name == u"b" && equals == std::u16string_view::npos) {
                    // Bold and italic carry no value, so a count of open tags is enough. It stops
                    // at zero, so a stray closing tag cannot cancel a later opening one.
                    bold += closing ? (bold > 0 ? -1 : 0) : 1;
                    styleChanged = true;
                } else if (name == u"i" && equals == std::u16string_view::npos) {
                    italic += closing ? (italic > 0 ? -1 : 0) : 1;
                    styleChanged = true;
                } else if (name == u"color") {
                    if (closing) {
                        colors.Pop();
                    } else {
                        // an unreadable colour keeps the one before (which may be the text's own)
                        Color32 color;
                        if (ParseTagColor(value, color)) colors.Push(color);
                        else colors.Push(colors.Values.empty() ? std::nullopt : colors.Values.back());
                    }
                    styleChanged = true;
                } else if (name == u"size") {
                    if (closing) {
                        sizes.Pop();
                    } else {
                        int size = 0;
                        // An unreadable size repeats the enclosing one, or 0 for the text's own
                        // size, so that its closing tag removes this entry and not the outer one.
                        sizes.Push(ParseSize(Trim(value), size) ? size
                                                                : (sizes.Values.empty() ? 0 : sizes.Values.back()));
                    }
                    styleChanged = true;
                }
                i = close + 1;
                continue;
            }
        }
        // Deferred until something shows, so a run of adjacent tags yields one style at most.
        if (styleChanged) {
            TextStyle style;
            style.HasColor = !colors.Values.empty() && colors.Values.back().has_value();
            if (style.HasColor) style.Color = *colors.Values.back();
            style.Size = sizes.Values.empty() ? 0 : sizes.Values.back();
            style.Bold = bold > 0;
            style.Italic = italic > 0;
            // Compared with the latest style only: in "a<b>b</b>c" the final "c" gets a third
            // entry equal to Styles[0]. Equal styles can thus have different indices.
            if (!(style == out.Styles.back())) out.Styles.push_back(style);
            styleChanged = false;
        }
        // the text up to the next "<" in one go
        size_t next = c == u'<' ? i + 1 : std::min(text.find(u'<', i), text.size());
        if (next <= i) next = i + 1;
        out.Units.append(text.substr(i, next - i));
        uint32_t style = uint32_t(out.Styles.size() - 1);
        for (size_t k = i; k < next; ++k) {
            out.Source.push_back(int32_t(k));
            out.StyleOf.push_back(style);
        }
        i = next;
    }
}

} // namespace Engine
