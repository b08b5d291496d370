// The screen scaler: sets its canvas's scale factor from the device's screen, either a constant
// factor or the factor that maps a reference resolution onto the screen, matched to the screen's
// width, its height or a blend of both. It follows the screen every frame.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/rect/UIComponent.h"

namespace Engine::UI {

enum class ScaleMode { ConstantFactor, FromReferenceResolution };

class ScreenScaler : public UIComponent {
    ENGINE_COMPONENT(ScreenScaler, "Engine.UI.ScreenScaler")
public:
    ScreenScaler() = default;

    // Whether the factor is a constant or comes from the screen (default: a constant).
    ScaleMode GetScaleMode() const { return scaleMode_; }
    // Chooses where the factor comes from; the canvas follows at the next frame.
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // The factor of the constant mode (default 1).
    float ScaleFactor() const { return scaleFactor_; }
    // Sets the constant factor.
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    // The resolution the UI was designed for (default 800 x 600).
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    // Sets the design resolution.
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    // 0 matches the screen's width to the reference width, 1 its height, between blends both.
    float MatchWidthOrHeight() const { return match_; }
    // Sets the blend between width and height (clamped to 0..1 when used).
    void SetMatchWidthOrHeight(float match) { match_ = match; }
    // Handed to the canvas (default 100).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    // Sets what is handed to the canvas.
    void SetReferencePixelsPerUnit(float pixelsPerUnit) { referencePixelsPerUnit_ = pixelsPerUnit; }

    // The scale factor this scaler gives for a screen size in pixels; 1 for a screen or a
    // reference with no area.
    float ScaleFor(Vector2 screenSize) const;
    // Sets the scale of the canvas on this object from the device's screen now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override { Apply(); }
    void OnDisable() override;

private:
    ScaleMode scaleMode_ = ScaleMode::ConstantFactor;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

} // namespace Engine::UI
