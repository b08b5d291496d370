// What the text generator needs to lay a text out: the font and size, line spacing, rich text,
// alignment, wrapping and truncation, the rectangle (extents and pivot), the scale factor,
// best fit and the colour. Plain data; two equal settings give equal results for one text.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <memory>

namespace Engine {

class Font;

// Where the block of lines sits in the rectangle: upper, middle or lower, each line left,
// centred or right.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Whether lines wrap at the rectangle's width or run past it.
enum class HorizontalWrap { Wrap, Overflow };
// Whether lines that do not fit the rectangle's height are dropped or run past it.
enum class VerticalWrap { Truncate, Overflow };

struct TextGeneratorSettings {
    std::shared_ptr<Engine::Font> Font;
    int FontSize = 14;        // in the rectangle's units; 1 and up
    float LineSpacing = 1.0f; // the pitch of lines as a multiple of each line's height
    bool RichText = true;     // tags are read (and show nothing) when on
    TextAlignment Alignment = TextAlignment::UpperLeft;
    HorizontalWrap HorizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap VerticalOverflow = VerticalWrap::Truncate;
    Vector2 Extents;           // the rectangle's width and height, in its units
    Vector2 Pivot{0.5f, 0.5f}; // the origin of the results, as a share of the rectangle
    float ScaleFactor = 1.0f;  // pixels per unit: glyphs are drawn and results given in pixels
    bool BestFit = false;      // pick the largest size in [MinSize, MaxSize] that fits
    int MinSize = 10;
    int MaxSize = 40;
    Engine::Color Color = Engine::Color::white(); // the colour of text that no color tag covers

    friend bool operator==(const TextGeneratorSettings&, const TextGeneratorSettings&) = default;
};

} // namespace Engine
