// A render target: a GPU-only colour image of 8-bit RGBA that passes draw into and that shaders
// sample afterwards (camera targets, the blur feature's temporary targets, the renderer's own
// frame). It has no CPU texels; the renderer makes its GPU storage on first use and frees it
// once the target is destroyed or let go.
#pragma once

#include "platform/render/TextureBase.h"

#include <memory>
#include <string>

namespace Engine {

// What a render target is asked for with: size, filter and depth buffer (colour is always
// 8-bit RGBA).
struct RenderTargetDescription {
    int width = 1;
    int height = 1;
    bool bilinear = true;
    int depthBits = 0; // 0 (none), 16 or 24

    friend bool operator==(const RenderTargetDescription&, const RenderTargetDescription&) = default;
};

class RenderTarget final : public TextureBase {
public:
    // A new render target. Raises ArgumentOutOfRangeException for a side outside 1..16384 and
    // ArgumentException for depth bits other than 0, 16 or 24.
    static std::shared_ptr<RenderTarget> Create(const RenderTargetDescription& description,
                                                const std::string& name = "");

    Kind GetKind() const override { return Kind::RenderTarget; }
    // What it was made with.
    const RenderTargetDescription& Description() const { return description_; }
    // Bits of its depth buffer (0: none).
    int DepthBits() const { return description_.depthBits; }

private:
    explicit RenderTarget(const RenderTargetDescription& description);
    RenderTargetDescription description_;
};

} // namespace Engine
