// What the renderer is asked to draw: passes, each into a target with an optional clear and a
// view-projection matrix, each holding draw items in drawing order. A draw item is a span of
// UI vertices (triangles, or quads of four), a material, a main texture and an optional clip
// rectangle in target pixels. The vertices belong to the caller and need only live until the
// pass has been drawn. The renderer knows nothing of canvases or UI objects: whoever turns
// those into draw items decides the order.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/PixelRect.h"
#include "platform/render/UIVertex.h"

#include <optional>
#include <span>
#include <vector>

namespace Engine {

class Material;
class RenderTarget;
class TextureBase;

// Triangles: every three vertices; quads: every four, drawn as (0, 1, 2) and (2, 3, 0).
enum class Topology { Triangles, Quads };

struct DrawItem {
    std::span<const UIVertex> vertices;
    Topology topology = Topology::Quads;
    const Material* material = nullptr;       // null: the packaged "UIDefault"
    const TextureBase* mainTexture = nullptr; // null: the material's "_MainTex" (else white)
    std::optional<PixelRect> clip;            // scissor in target pixels; none: no clipping
};

struct RenderPass {
    RenderTarget* target = nullptr; // null: the renderer's frame
    bool clearColor = false;
    Color clearColorValue{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearDepth = false;
    std::optional<PixelRect> viewport; // in target pixels; none: the whole target
    Matrix4x4 viewProjection;          // world (or pixel) positions to clip space
    std::vector<DrawItem> items;
};

struct FrameDescription {
    std::vector<RenderPass> passes;
};

// A projection that maps target pixels (0, 0 at the lower left) straight to the clip cube: for
// passes whose vertices are already in pixels, such as screen-overlay canvases.
inline Matrix4x4 PixelProjection(int width, int height)
{
    return Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -100000.0f, 100000.0f);
}

} // namespace Engine
