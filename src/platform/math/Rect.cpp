// Rectangle set operations and text form.
#include "platform/math/Rect.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

// Combines rectangles by comparing their edges and rebuilding the result with MinMaxRect. Union
// also covers the gap between separate rectangles, and a zero-sized one still stretches it to its
// position.
Rect Rect::Union(const Rect& a, const Rect& b)
{
    return MinMaxRect(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()), std::max(a.XMax(), b.XMax()),
                      std::max(a.YMax(), b.YMax()));
}

Rect Rect::Intersect(const Rect& a, const Rect& b)
{
    float xMin = std::max(a.XMin(), b.XMin()), yMin = std::max(a.YMin(), b.YMin());
    float xMax = std::min(a.XMax(), b.XMax()), yMax = std::min(a.YMax(), b.YMax());
    // Without overlap the edges cross: spans 0..2 and 5..8 give xMin 5 and xMax 2, raised to 5 for
    // zero width.
    if (xMax < xMin) xMax = xMin;
    if (yMax < yMin) yMax = yMin;
    return MinMaxRect(xMin, yMin, xMax, yMax);
}

std::string Rect::ToString() const
{
    char text[160];
    std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return text;
}

} // namespace Engine
