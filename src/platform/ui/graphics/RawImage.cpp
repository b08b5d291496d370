// The raw image's texture, texture-coordinate rectangle and quad.
#include "platform/ui/graphics/RawImage.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/TextureBase.h"
#include "platform/ui/graphics/ImageMeshes.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>

namespace Engine::UI {

// Draws a texture as one quad, with uvRect_ choosing the part shown. The setters ignore an
// unchanged value and otherwise mark just what depends on it.
ENGINE_REGISTER_COMPONENT("Engine.UI", RawImage);

void RawImage::SetTexture(std::shared_ptr<TextureBase> texture)
{
    if (texture == texture_) return;
    texture_ = std::move(texture);
    // The mesh is built from the rectangle, uvRect_ and the colour, not from the texture, so no
    // new mesh is requested here.
    SetMaterialDirty();
    SetLayoutDirty();
}

std::shared_ptr<TextureBase> RawImage::GetMainTexture() const
{
    return texture_ && !texture_->IsDestroyed() ? texture_ : nullptr;
}

void RawImage::SetUVRect(const Rect& uvRect)
{
    if (uvRect == uvRect_) return;
    uvRect_ = uvRect;
    SetMeshDirty();
}

void RawImage::SetNativeSize()
{
    UIRectangle* rect = Rectangle();
    if (!texture_ || !rect) return;
    rect->SetAnchorMax(rect->AnchorMin());
    // A texture 256 texels wide with a uvRect_ width of 0.5 gives 128; rounding keeps whole
    // texels.
    rect->SetSizeDelta({std::round(static_cast<float>(texture_->Width()) * uvRect_.width),
                        std::round(static_cast<float>(texture_->Height()) * uvRect_.height)});
}

void RawImage::OnPopulateMesh(MeshBuilder& mesh)
{
    ImageMeshes::AddSimple(mesh, GetPixelAdjustedRect(),
                           {uvRect_.XMin(), uvRect_.YMin(), uvRect_.XMax(), uvRect_.YMax()}, Color32(GetColor()));
}

} // namespace Engine::UI
