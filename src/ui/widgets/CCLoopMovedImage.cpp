// The drift and the jump back.
#include "ui/widgets/CCLoopMovedImage.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT("Stagehand", CCLoopMovedImage);

void CCLoopMovedImage::OnCreate()
{
    _transform = Engine::UI::UIRectangle::Of(Owner());
    // below the smallest positive float is no speed at all
    const float tiniest = std::numeric_limits<float>::denorm_min();
    const bool still = std::fabs(speedX) < tiniest && std::fabs(speedY) < tiniest;
    if (still || !_transform) Engine::Debug::LogError("CLoopMovedImage param error");
    if (_transform) originPos = _transform->AnchoredPosition();
}

void CCLoopMovedImage::OnFirstFrame()
{
    offsetX = 0.0f;
    offsetY = 0.0f;
}

void CCLoopMovedImage::OnUpdate()
{
    Engine::UI::UIRectangle* rect = _transform.Get();
    if (!rect) return; // said so on creation; an object without a rectangle has nothing to move
    const float frameTime = Engine::Time::FrameTime();
    offsetX += frameTime * speedX;
    if (std::fabs(offsetX) >= maxOffSetX) offsetX = 0.0f;
    offsetY += frameTime * speedY;
    if (std::fabs(offsetY) >= maxOffSetY) offsetY = 0.0f;
    rect->SetAnchoredPosition(originPos + Engine::Vector2(offsetX, offsetY));
}
