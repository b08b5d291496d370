// A sprite: a rectangle of a texture, in texels, with a pivot, a pixels-per-unit scale and a
// border for slicing. Images draw sprites; the runtime atlas hands one out per packed picture.
// It keeps its texture alive, and reads its texture as null once the texture is destroyed.
//
//   auto sprite = Sprite::Create(atlas, Rect(128, 0, 40, 30), Vector2(0, 0), 100);
//   Vector4 uv = sprite->OuterUV(); // (xMin, yMin, xMax, yMax) of the rectangle in 0..1
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Texture;

// The mesh a sprite is drawn with: its whole rectangle, or one fitted to its opaque texels (the
// renderer draws the whole rectangle either way; the setting is kept for who builds meshes).
enum class SpriteMeshType { FullRect, Tight };

class Sprite final : public Object {
public:
    // A sprite over a rectangle of the texture (in texels, origin at the bottom left), with the
    // pivot in 0..1 of the rectangle, the texels per world unit, the texels of extrusion around
    // a tight mesh, the mesh type, and the border (left, bottom, right, top in texels). Raises
    // ArgumentNullException for no texture, ArgumentException when the rectangle is empty or
    // leaves the texture, when the border does not fit inside it, or pixelsPerUnit is not positive.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, uint32_t extrude = 0,
                                          SpriteMeshType meshType = SpriteMeshType::FullRect,
                                          Vector4 border = Vector4::zero());

    // The texture, or null once it has been destroyed.
    Texture* GetTexture() const;
    // The shared handle of the texture, or null once it has been destroyed.
    std::shared_ptr<Texture> TextureHandle() const;
    // The rectangle in texels.
    Rect TextureRect() const { return rect_; }
    // The pivot in 0..1 of the rectangle.
    Vector2 Pivot() const { return pivot_; }
    // The pivot in texels from the rectangle's lower-left corner.
    Vector2 PivotInTexels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    // Texels per world unit.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The texels of extrusion and the mesh type it was made with (kept for who builds meshes).
    uint32_t Extrude() const { return extrude_; }
    SpriteMeshType MeshType() const { return meshType_; }
    // The border for slicing: left, bottom, right, top in texels.
    Vector4 Border() const { return border_; }
    // The rectangle's texture coordinates: (xMin, yMin, xMax, yMax), each in 0..1.
    Vector4 OuterUV() const;
    // The texture coordinates inside the border: (xMin + left, yMin + bottom, xMax - right,
    // yMax - top), each in 0..1.
    Vector4 InnerUV() const;
    // The size an image shows the sprite at by default: the rectangle's size in texels.
    Vector2 NativeSize() const { return rect_.Size(); }
    // The size in world units: the rectangle's size divided by pixelsPerUnit.
    Vector2 SizeInUnits() const { return rect_.Size() / pixelsPerUnit_; }

private:
    Sprite() = default;

    std::shared_ptr<Texture> texture_;
    int textureWidth_ = 1;
    int textureHeight_ = 1;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    uint32_t extrude_ = 0;
    SpriteMeshType meshType_ = SpriteMeshType::FullRect;
    Vector4 border_;
};

} // namespace Engine
