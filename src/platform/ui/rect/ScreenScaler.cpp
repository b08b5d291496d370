// The screen scaler's factor from the screen.
#include "platform/ui/rect/ScreenScaler.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/services/Device.h"
#include "platform/ui/rect/Canvas.h"

#include <cmath>

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", ScreenScaler);

float ScreenScaler::ScaleFor(Vector2 screenSize) const
{
    if (scaleMode_ == ScaleMode::ConstantFactor) return scaleFactor_;
    if (!(screenSize.x > 0 && screenSize.y > 0 && referenceResolution_.x > 0 && referenceResolution_.y > 0))
        return 1.0f;
    // blended in powers of two, so that a match of 0.5 between a screen twice as wide and one half
    // as high as the reference gives 1, not 1.25
    float widthPower = std::log2(screenSize.x / referenceResolution_.x);
    float heightPower = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(Mathf::Lerp(widthPower, heightPower, match_));
}

void ScreenScaler::Apply()
{
    SceneObject* owner = Owner();
    Canvas* canvas = owner ? owner->FindComponent<Canvas>() : nullptr;
    if (!canvas || !canvas->IsRootCanvas()) return;
    Device& device = Device::Current();
    Vector2 screen(static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight()));
    canvas->SetScaleFactor(ScaleFor(screen));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void ScreenScaler::OnDisable()
{
    SceneObject* owner = Owner();
    if (Canvas* canvas = owner ? owner->FindComponent<Canvas>() : nullptr) {
        canvas->SetScaleFactor(1.0f);
        canvas->SetReferencePixelsPerUnit(100.0f);
    }
}

} // namespace Engine::UI
