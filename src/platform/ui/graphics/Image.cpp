// The image's settings, its natural size and its mesh.
#include "platform/ui/graphics/Image.h"

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Engine::UI {

// Keeps an image's drawing settings and turns them into a mesh and layout sizes. A setter that
// sees a new value stores it and marks the graphic dirty; OnPopulateMesh later reads the stored
// values, takes its rectangle from DrawingRect and leaves the geometry to ImageMeshes. A new
// sprite marks everything dirty, since texture, sizes and mesh all come from it, while the drawing
// options ask only for a new mesh. PixelsPerUnit is the scale shared by the native size, the
// layout sizes and the sliced borders.
ENGINE_REGISTER_COMPONENT("Engine.UI", Image);

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

std::shared_ptr<TextureBase> Image::GetMainTexture() const
{
    if (!sprite_ || sprite_->IsDestroyed()) return nullptr;
    return sprite_->TextureHandle();
}

// A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 texels span
// 32 units. A sprite without a canvas is measured against 100.
float Image::PixelsPerUnit() const
{
    if (!sprite_) return 1.0f;
    float reference = 100.0f;
    if (Canvas* canvas = GetCanvas()) reference = canvas->ReferencePixelsPerUnit();
    return sprite_->PixelsPerUnit() / reference;
}

void Image::SetNativeSize()
{
    UIRectangle* rect = Rectangle();
    if (!sprite_ || !rect) return;
    const Vector2 size = sprite_->NativeSize() / PixelsPerUnit();
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(size);
    SetAllDirty();
}

void Image::SetType(ImageType type)
{
    if (type == type_) return;
    type_ = type;
    SetMeshDirty();
}

void Image::SetPreserveAspect(bool preserve)
{
    if (preserve == preserveAspect_) return;
    preserveAspect_ = preserve;
    SetMeshDirty();
}

void Image::SetFillCenter(bool fill)
{
    if (fill == fillCenter_) return;
    fillCenter_ = fill;
    SetMeshDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier)
{
    // MinSize and OnPopulateMesh divide by this factor, so it must stay above zero.
    multiplier = std::max(0.01f, multiplier);
    if (multiplier == pixelsPerUnitMultiplier_) return;
    pixelsPerUnitMultiplier_ = multiplier;
    SetMeshDirty();
}

void Image::SetFillMethod(FillMethod method)
{
    if (method == fillMethod_) return;
    fillMethod_ = method;
    // Origin numbers depend on the method (1 is right for a horizontal fill, top for a vertical
    // one), so the old one is dropped. A caller that sets both must set the method first.
    fillOrigin_ = 0;
    SetMeshDirty();
}

void Image::SetFillOrigin(int origin)
{
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetMeshDirty();
}

void Image::SetFillAmount(float amount)
{
    // Clamped before the comparison, so that setting 1.5 on a full image asks for no new mesh.
    amount = Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetMeshDirty();
}

void Image::SetFillClockwise(bool clockwise)
{
    if (clockwise == fillClockwise_) return;
    fillClockwise_ = clockwise;
    SetMeshDirty();
}

float Image::MinSize(int axis) const
{
    if (type_ != ImageType::Sliced || !sprite_) return 0.0f;
    const Vector4 border = sprite_->Border();
    // The same scale as in OnPopulateMesh: borders of 12 and 8 texels at 2 texels per unit need 10
    // units.
    const float units = PixelsPerUnit() * pixelsPerUnitMultiplier_;
    return (axis == 0 ? border.x + border.z : border.y + border.w) / units;
}

float Image::PreferredSize(int axis) const
{
    if (!sprite_) return 0.0f;
    const Vector2 native = sprite_->NativeSize();
    return (axis == 0 ? native.x : native.y) / PixelsPerUnit();
}

Rect Image::DrawingRect(bool fitAspect) const
{
    Rect rect = GetPixelAdjustedRect();
    if (!fitAspect || !preserveAspect_ || !sprite_) return rect;
    const Vector2 native = sprite_->NativeSize();
    // A sprite without height has no proportions to keep, and the division below would be by zero.
    if (native.y <= 0.0f) return rect;
    const UIRectangle* ui = Rectangle();
    return ImageMeshes::FitAspect(rect, native.x / native.y, ui ? ui->Pivot() : Vector2(0.5f, 0.5f));
}

void Image::OnPopulateMesh(MeshBuilder& mesh)
{
    const Color32 color(GetColor());
    const Vector4 outer = sprite_ ? sprite_->OuterUV() : Vector4(0, 0, 1, 1);
    switch (type_) {
    case ImageType::Simple: ImageMeshes::AddSimple(mesh, DrawingRect(true), outer, color); break;
    case ImageType::Sliced: {
        const Vector4 border = sprite_ ? sprite_->Border() : Vector4::zero();
        if (border == Vector4::zero()) {
            // nothing to slice by: a sliced image without a border is drawn as a simple one
            ImageMeshes::AddSimple(mesh, DrawingRect(false), outer, color);
            break;
        }
        // A border other than zero can only have come from a sprite, so sprite_ is not null from
        // here on.
        const float units = PixelsPerUnit() * pixelsPerUnitMultiplier_;
        ImageMeshes::AddSliced(mesh, DrawingRect(false), outer, sprite_->InnerUV(), border * (1.0f / units),
                               fillCenter_, color);
        break;
    }
    case ImageType::Filled:
        ImageMeshes::AddFilled(mesh, DrawingRect(true), outer, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_,
                               color);
        break;
    }
}

} // namespace Engine::UI
