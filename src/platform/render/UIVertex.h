// The vertex of every UI mesh, laid out exactly as the GPU reads it: position, normal, tangent,
// 8-bit colour and four texture-coordinate sets. Graphics fill these; the renderer uploads them
// as they are, so the layout is part of the renderer's contract.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstddef>

namespace Engine {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;

    // A vertex at a position with a colour and a first texture coordinate.
    static UIVertex Make(Vector3 position, Color32 color, Vector2 uv)
    {
        UIVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = Vector4(uv.x, uv.y, 0.0f, 0.0f);
        return v;
    }
};

// 3 + 3 + 4 floats, 4 colour bytes, 4 x 4 floats: no padding anywhere.
static_assert(sizeof(UIVertex) == 108);
static_assert(offsetof(UIVertex, color) == 40);
static_assert(offsetof(UIVertex, uv0) == 44);

} // namespace Engine
