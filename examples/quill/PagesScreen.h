// The paged view: the story's chapters as pages of a page scroll, turned by a drag, a quick swipe,
// the previous and next buttons or the bullets below them, and by themselves every few seconds
// while the player leaves them alone. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include "Screen.h"

namespace Quill {

class PagesScreen : public Engine::Component {
    ENGINE_COMPONENT(PagesScreen, "Quill.PagesScreen")
public:
    static constexpr int ChapterCount = 5;

    // Builds the screen on the component's object (a UI object that fills the screen).
    void Build(const ScreenServices& services);

private:
    ScreenServices services_;
};

} // namespace Quill
