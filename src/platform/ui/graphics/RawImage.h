// The raw image: a graphic that shows a texture (or a render target) over its rectangle, the
// part of it given by a rectangle of texture coordinates, tinted by its colour. For pictures
// that are no sprites: a downloaded image, what a camera rendered.
// Main thread only.
#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/graphics/Graphic.h"

#include <memory>

namespace Engine::UI {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, "Engine.UI.RawImage")
public:
    RawImage() = default;

    // The texture shown, or null.
    const std::shared_ptr<TextureBase>& GetTexture() const { return texture_; }
    // Shows another texture (null: none, then the material's own, else white).
    void SetTexture(std::shared_ptr<TextureBase> texture);
    std::shared_ptr<TextureBase> GetMainTexture() const override;
    // The part of the texture shown, in texture coordinates (default 0, 0, 1, 1; wider repeats
    // where the texture repeats).
    Rect UVRect() const { return uvRect_; }
    void SetUVRect(const Rect& uvRect);
    // Sizes the rectangle to the shown part of the texture in texels (its anchors joined at the
    // lower anchor). Nothing without a texture.
    void SetNativeSize();

protected:
    void OnPopulateMesh(MeshBuilder& mesh) override;

private:
    std::shared_ptr<TextureBase> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine::UI
