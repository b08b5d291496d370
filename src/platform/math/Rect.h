// An axis-aligned rectangle by its lower-left corner and size: UI rectangles, the safe area and
// cut-outs, clip rectangles, sprite rectangles. y grows upwards.
#pragma once

#include "platform/math/Vector2.h"

#include <string>

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // The rectangle spanning [xMin, xMax] x [yMin, yMax].
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // True for a point with min <= p < max on both axes (min inclusive, max exclusive).
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    // True when the two rectangles share an area of positive size.
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // The smallest rectangle holding both.
    static Rect Union(const Rect& a, const Rect& b);
    // The common part of both; a rectangle of zero size where they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b);

    // Text form for logs: "(x:0.00, y:0.00, width:1080.00, height:2400.00)".
    std::string ToString() const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Engine
