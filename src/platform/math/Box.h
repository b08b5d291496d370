// An axis-aligned box by centre and size: the extent of scroll content and of the view in a
// common space.
#pragma once

#include "platform/math/Vector3.h"

#include <span>

namespace Engine {

struct Box {
    Vector3 center;
    Vector3 size;

    constexpr Box() = default;
    constexpr Box(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

    constexpr Vector3 Extents() const { return size * 0.5f; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }
    // Keeps the other corner and moves the lower one.
    void SetMinMax(Vector3 min, Vector3 max)
    {
        size = max - min;
        center = min + size * 0.5f;
    }
    // Grows the box to hold the point.
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    // The smallest box around the points; a zero box at the origin when there are none.
    static Box Around(std::span<const Vector3> points)
    {
        if (points.empty()) return {};
        Vector3 min = points[0], max = points[0];
        for (const Vector3& p : points) {
            min = Vector3::Min(min, p);
            max = Vector3::Max(max, p);
        }
        Box box;
        box.SetMinMax(min, max);
        return box;
    }
};

} // namespace Engine
