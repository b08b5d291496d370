// Colours: four floats (graphics, materials, tweens), and the 8-bit colour that meshes carry,
// converted with each channel clamped to 0..1, times 255, rounded with halves to even.
#pragma once

#include "platform/math/Mathf.h"

#include <cstdint>
#include <string>

namespace Engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels (each / 255).
    Color(const Color32& c);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    // Blend from a to b by t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static constexpr Color LerpUnclamped(Color a, Color b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Parses "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA" (hex, either case); false otherwise.
    static bool TryParseHtml(const std::string& text, Color& out);
    // "RRGGBB" in upper-case hex, from the 8-bit conversion.
    std::string ToHtmlRGB() const;
    // "RRGGBBAA" in upper-case hex, from the 8-bit conversion.
    std::string ToHtmlRGBA() const;
    std::string ToString() const;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, rounded with halves to even (0.5 -> 128, 0.7 -> 178).
    Color32(const Color& c);

    // One channel's conversion: clamp to 0..1, times 255, round half to even; NaN gives 0.
    static uint8_t FromFloat(float channel);
    static constexpr Color32 white() { return {255, 255, 255, 255}; }
    static Color32 Lerp(Color32 a, Color32 b, float t);

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

} // namespace Engine
