// The background scaler's match and scale for the screen's aspect ratio.
#include "ui/widgets/BGAdjust.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/Device.h"
#include "platform/ui/rect/ScreenScaler.h"

#include <algorithm>

namespace Tulip {

ENGINE_REGISTER_COMPONENT("Stagehand", BGAdjust);

void BGAdjust::OnUpdate()
{
    const Engine::Device& device = Engine::Device::Current();
    if (device.ScreenHeight() != lastScreenH || device.ScreenWidth() != lastScreenW) SetMatch();
}

void BGAdjust::SetMatch()
{
    auto* scaler = Owner()->FindComponentInParents<Engine::UI::ScreenScaler>();
    if (!scaler) return;
    const Engine::Device& device = Engine::Device::Current();
    const int screenH = device.ScreenHeight();
    const int screenW = device.ScreenWidth();
    if (screenH <= 0 || screenW <= 0) return; // no screen yet: a ratio of it would be no number
    const float aspect = static_cast<float>(screenH) / static_cast<float>(screenW);
    const Engine::Vector2 reference = scaler->ReferenceResolution();
    const float referenceAspect = reference.y / reference.x;

    // wider than the reference: the height decides; taller: the width does
    const float match = aspect < referenceAspect ? 1.0f : 0.0f;
    if (scaler->MatchWidthOrHeight() != match) scaler->SetMatchWidthOrHeight(match);

    // whichever way the screen leaves the 16:9 design, the background grows to cover it
    const float byHeight = aspect * 1080.0f / 1920.0f;
    const float byWidth = (1920.0f / aspect) / 1920.0f;
    const float scale = std::max(byHeight > byWidth ? byHeight : byWidth, 1.0f);
    GetTransform()->SetLocalScale({scale, scale, 1.0f});
    lastScreenH = screenH;
    lastScreenW = screenW;
}

} // namespace Tulip
