// Sprites: checking the rectangle against the texture, and texture coordinates.
#include "platform/render/Sprite.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace Engine {

// Builds sprites whose values are checked once, at creation. Create() tests the texture,
// rectangle, border and scale in that order and throws before anything is allocated for the
// sprite. The coordinate methods divide the stored texel rectangle by the texture size remembered
// here, so they keep working after the texture is destroyed, when the texture getters return null.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       uint32_t extrude, SpriteMeshType meshType, Vector4 border)
{
    if (!texture || texture->IsDestroyed()) throw ArgumentNullException("a sprite needs a texture");
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // The tests are negated so that NaN, which fails every ordered comparison, is rejected too.
    // Touching the texture's edge is allowed.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || !(rect.x >= 0.0f && rect.y >= 0.0f) || !(rect.XMax() <= w) ||
        !(rect.YMax() <= h))
        throw ArgumentException("the sprite rectangle " + rect.ToString() + " must lie inside the texture \"" +
                                texture->Name() + "\" of " + std::to_string(texture->Width()) + "x" +
                                std::to_string(texture->Height()));
    // Opposite borders may use up the whole side: 10 and 20 fit a width of 30 and leave an empty
    // middle.
    if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0) || border.x + border.z > rect.width ||
        border.y + border.w > rect.height)
        throw ArgumentException("the sprite border does not fit inside its rectangle " + rect.ToString());
    // Infinity passes the first test, so it needs the second.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        throw ArgumentException("a sprite's pixels per unit must be positive");
    std::shared_ptr<Sprite> sprite(new Sprite());
    // The size is read before the handle is moved, as the moved-from pointer is null.
    sprite->textureWidth_ = texture->Width();
    sprite->textureHeight_ = texture->Height();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->extrude_ = extrude;
    sprite->meshType_ = meshType;
    sprite->border_ = border;
    return sprite;
}

Texture* Sprite::GetTexture() const { return texture_ && !texture_->IsDestroyed() ? texture_.get() : nullptr; }

std::shared_ptr<Texture> Sprite::TextureHandle() const
{
    return texture_ && !texture_->IsDestroyed() ? texture_ : nullptr;
}

Vector4 Sprite::OuterUV() const
{
    const float w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
    // For the rectangle (128, 0, 40, 30) in a 256x256 texture this gives (0.5, 0, 0.65625,
    // 0.1171875).
    return {rect_.x / w, rect_.y / h, rect_.XMax() / w, rect_.YMax() / h};
}

Vector4 Sprite::InnerUV() const
{
    const float w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
    // Left and bottom move inwards by adding, right and top by subtracting: with borders of 8,
    // that same rectangle has u from 136 / 256 to 160 / 256.
    return {(rect_.x + border_.x) / w, (rect_.y + border_.y) / h, (rect_.XMax() - border_.z) / w,
            (rect_.YMax() - border_.w) / h};
}

} // namespace Engine
