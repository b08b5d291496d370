// A rectangle of whole pixels or texels by its lower-left corner and size: texture regions that
// changed, clip (scissor) rectangles and viewports in target pixels. y grows upwards.
#pragma once

#include <algorithm>
#include <string>

namespace Engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int XMax() const { return x + width; }
    constexpr int YMax() const { return y + height; }
    // True when it covers no pixel.
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    // True when the two share at least one pixel.
    constexpr bool Overlaps(const PixelRect& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && o.x < XMax() && x < o.XMax() && o.y < YMax() && y < o.YMax();
    }
    // True when `inner` lies wholly inside.
    constexpr bool Contains(const PixelRect& inner) const
    {
        return inner.x >= x && inner.y >= y && inner.XMax() <= XMax() && inner.YMax() <= YMax();
    }
    // The common part; an empty rectangle where they do not meet.
    static constexpr PixelRect Intersect(const PixelRect& a, const PixelRect& b)
    {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one does not count.
    static constexpr PixelRect Union(const PixelRect& a, const PixelRect& b)
    {
        if (a.IsEmpty()) return b;
        if (b.IsEmpty()) return a;
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
    }
    // Text form for errors and logs: "(x, y, width x height)".
    std::string ToString() const
    {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + "x" +
               std::to_string(height) + ")";
    }

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace Engine
