// Colour conversions: the 8-bit rule of meshes, hex forms for rich text.
#include "platform/math/Color.h"

#include <cmath>
#include <cstdio>

namespace Engine {
namespace {

// Moves colours between floats, bytes and hex text, with Color32 as the middle step in both hex
// directions. Parsed channels are therefore n / 255, and printed ones are clamped and rounded by
// FromFloat. Both blends limit t to 0..1 before mixing.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

bool Color::TryParseHtml(const std::string& text, Color& out)
{
    // The '#' is optional: "#FF8000" gives start 1 and 6 digits, "FF8000" gives start 0 and the
    // same 6.
    size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    size_t digits = text.size() - start;
    if (digits != 6 && digits != 8) return false;
    // Alpha starts at 255, so six-digit text yields an opaque colour.
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits / 2; ++i) {
        int hi = HexDigit(text[start + 2 * i]), lo = HexDigit(text[start + 2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // This is the one write to out, so a failed parse leaves the caller's colour untouched.
    out = Color(Color32(channels[0], channels[1], channels[2], channels[3]));
    return true;
}

std::string Color::ToHtmlRGB() const
{
    Color32 c(*this);
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

std::string Color::ToHtmlRGBA() const
{
    Color32 c(*this);
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

std::string Color::ToString() const
{
    char text[96];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(a));
    return text;
}

uint8_t Color32::FromFloat(float channel)
{
    // Clamp01 lets NaN through, and casting NaN to an integer is undefined, so it is settled
    // first.
    if (std::isnan(channel)) return 0;
    return static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}

Color32::Color32(const Color& c) : r(FromFloat(c.r)), g(FromFloat(c.g)), b(FromFloat(c.b)), a(FromFloat(c.a)) {}

Color32 Color32::Lerp(Color32 a, Color32 b, float t)
{
    t = Mathf::Clamp01(t);
    // The cast drops the fraction, unlike FromFloat: 0 to 255 at t 0.5 gives 127.5, stored as 127.
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace Engine
