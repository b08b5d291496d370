// The circular selector: the heroes on the rim of a wheel (the circular scroller), the far ones
// smaller, higher and darker; a release glides the nearest hero to the middle and picks it, and a
// compass turns with the wheel. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

namespace ZK_UIFramework::UI {
class CCircleScroll;
}

namespace Quill {

class SelectorScreen : public Engine::Component {
    ENGINE_COMPONENT(SelectorScreen, "Quill.SelectorScreen")
public:
    static constexpr int HeroCount = 9;

    // Builds the screen on the component's object (a UI object that fills the screen).
    void Build(const ScreenServices& services);

protected:
    // The wheel knows its items' centring places only after its first frame: centre the middle one.
    void OnFirstFrame() override;

private:
    void Picked(int index);

    ScreenServices services_;
    Engine::Ref<ZK_UIFramework::UI::CCircleScroll> wheel_;
};

} // namespace Quill
