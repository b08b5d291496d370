// What every GPU-sampled image shares: size, wrap mode and filter. Two kinds derive from it: the
// texture with CPU texels (Texture) and the GPU-only render target (RenderTarget). Materials,
// draw items and the global shader values hold either through this base.
#pragma once

#include "platform/core/Object.h"

namespace Engine {

// How texture coordinates outside 0..1 read.
enum class TextureWrapMode { Clamp, Repeat };
// How texels are blended when sampled between them; trilinear also blends mipmap levels.
enum class TextureFilter { Point, Bilinear, Trilinear };

class TextureBase : public Object {
public:
    enum class Kind { Texels, RenderTarget };

    // Which of the two kinds this is.
    virtual Kind GetKind() const = 0;
    // Width in texels.
    int Width() const { return width_; }
    // Height in texels.
    int Height() const { return height_; }
    // The number of mipmap levels the GPU copy has (1: none).
    virtual int MipmapCount() const { return 1; }

    // Wrap mode across (u) and up (v).
    TextureWrapMode WrapModeU() const { return wrapU_; }
    TextureWrapMode WrapModeV() const { return wrapV_; }
    // Sets the wrap mode in both directions.
    void SetWrapMode(TextureWrapMode mode) { wrapU_ = wrapV_ = mode; }
    void SetWrapModeU(TextureWrapMode mode) { wrapU_ = mode; }
    void SetWrapModeV(TextureWrapMode mode) { wrapV_ = mode; }
    // The sampling filter.
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter) { filter_ = filter; }

protected:
    TextureBase(int width, int height) : width_(width), height_(height) {}
    TextureBase(const TextureBase&) = default;

    int width_;
    int height_;
    TextureWrapMode wrapU_ = TextureWrapMode::Repeat;
    TextureWrapMode wrapV_ = TextureWrapMode::Repeat;
    TextureFilter filter_ = TextureFilter::Bilinear;
};

} // namespace Engine
