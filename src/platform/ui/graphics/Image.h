// The image: a graphic that shows a sprite over its rectangle, tinted by its colour. Simple
// (the whole sprite stretched over the rectangle, or fitted to the sprite's proportions),
// sliced (nine slices around the sprite's border, so that corners keep their size), or filled
// (a part of the sprite, along an axis or around the centre, for bars and timers). Without a
// sprite it fills its rectangle with its colour.
//
// Sizes in sprite texels become UI units through the pixels per unit: the sprite's, over the
// canvas's reference pixels per unit. The image is a layout element: it would like to be its
// sprite's native size.
// Main thread only.
#pragma once

#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/ImageMeshes.h"
#include "platform/ui/rect/LayoutInterfaces.h"

#include <memory>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Image, "Engine.UI.Image")
public:
    Image() = default;

    // --- the sprite
    // The sprite shown, or null.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    // Shows another sprite (null: none); everything is rebuilt.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // The sprite's texture, or null (then the material's own texture, else white).
    std::shared_ptr<TextureBase> GetMainTexture() const override;
    // Sprite texels per UI unit: the sprite's pixels per unit over the canvas's reference pixels
    // per unit (1 without a sprite or canvas).
    float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite's native size in units (its anchors joined at the lower
    // anchor, so that the size delta is the size). Nothing without a sprite.
    void SetNativeSize();

    // --- how it is drawn
    ImageType GetType() const { return type_; }
    void SetType(ImageType type);
    // Whether simple and filled images keep the sprite's proportions inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    // Whether a sliced image draws its centre slice (default true).
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);
    // A factor on the pixels per unit of sliced borders (default 1; 2 draws them half as wide).
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    // Sets the factor (at least 0.01).
    void SetPixelsPerUnitMultiplier(float multiplier);
    // How a filled image fills (default horizontal).
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Where the fill starts: a FillOriginHorizontal, FillOriginVertical or FillOrigin360 value.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // How much is shown, 0..1 (default 1).
    float FillAmount() const { return fillAmount_; }
    // Sets how much is shown (clamped to 0..1).
    void SetFillAmount(float amount);
    // Whether a radial fill sweeps clockwise (default true).
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);

    // --- layout element: the native size is what the image would like to be
    void ComputeLayoutInput(int) override {}
    // A sliced image's borders along the axis; 0 otherwise.
    float MinSize(int axis) const override;
    // The sprite's native size along the axis in units; 0 without a sprite.
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(MeshBuilder& mesh) override;

private:
    // The rectangle to draw in: pixel-adjusted, fitted to the sprite when preserving its aspect.
    Rect DrawingRect(bool fitAspect) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
};

} // namespace Engine::UI
