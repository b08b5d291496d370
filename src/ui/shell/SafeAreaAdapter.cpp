// The safe area as anchors.
#include "ui/shell/SafeAreaAdapter.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/Device.h"
#include "platform/ui/rect/UIRectangle.h"

// the plug-in module ("Stagehand"), where names without a namespace are looked up after the game
// module's
ENGINE_REGISTER_COMPONENT("Stagehand", SafeAreaAdapter);

void SafeAreaAdapter::OnCreate()
{
    const Engine::Device& device = Engine::Device::Current();
    const Engine::Rect safe = device.SafeArea();
    Engine::Debug::Log("安全区域:" + safe.ToString());
    Engine::UI::UIRectangle* rect = Engine::UI::UIRectangle::Of(Owner());
    if (!rect) return;
    const float width = static_cast<float>(device.ScreenWidth());
    const float height = static_cast<float>(device.ScreenHeight());
    const float bottom = IgnoreButtom ? 0.0f : safe.y;
    rect->SetAnchors({safe.x / width, bottom / height},
                     {(safe.x + safe.width) / width, (safe.y + safe.height) / height});
}
