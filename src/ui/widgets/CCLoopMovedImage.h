// A drifting image: moves its UI rectangle away from where it started at a steady speed and jumps
// back once it has drifted a set length, so that a texture repeating every that many units
// scrolls without a visible seam. Driven by the scaled frame time. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {
class UIRectangle;
} // namespace Engine::UI

class CCLoopMovedImage : public Engine::Component {
    ENGINE_COMPONENT(CCLoopMovedImage, "CCLoopMovedImage")
public:
    CCLoopMovedImage() = default;
    // A copy has the settings and drifts from its own start.
    CCLoopMovedImage(const CCLoopMovedImage& other)
        : Component(other), speedX(other.speedX), speedY(other.speedY), maxOffSetX(other.maxOffSetX),
          maxOffSetY(other.maxOffSetY)
    {
    }

    // Units a second along each axis (negative: the other way).
    float speedX = 0.0f;
    float speedY = 0.0f;
    // The drift length after which the image jumps back.
    float maxOffSetX = 0.0f;
    float maxOffSetY = 0.0f;
    // The drift now.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The anchored position the image started from.
    Engine::Vector2 originPos;

protected:
    // Logs "CLoopMovedImage param error" when both speeds are zero or there is no UI rectangle,
    // and records the start.
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Engine::Ref<Engine::UI::UIRectangle> _transform;
};
