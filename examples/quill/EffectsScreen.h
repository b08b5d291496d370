// The screen of effects: badges painted at run time and packed into one atlas texture by the
// runtime atlas builder (every badge image draws from that one texture), tweens that move, pulse
// and tint badges and roll a score up, and a fountain of sparks from the particle system. Main
// thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

#include <vector>

namespace DynamicAtlas {
class AssetPacker;
}
namespace Engine::UI {
class Image;
}

namespace Quill {

class EffectsScreen : public Engine::Component {
    ENGINE_COMPONENT(EffectsScreen, "Quill.EffectsScreen")
public:
    static constexpr int BadgeCount = 12;

    // Builds the screen on the component's object (a UI object that fills the screen) and starts
    // packing the badges.
    void Build(const ScreenServices& services);

private:
    void ShowBadges();

    ScreenServices services_;
    Engine::Ref<DynamicAtlas::AssetPacker> packer_;
    std::vector<Engine::Ref<Engine::UI::Image>> badges_;
};

} // namespace Quill
