// The screen of texts: a notice with hyperlinks (a click on one tells the player which page it
// would open), a poem in vertical columns, and Chinese paragraphs wrapped so that no line begins
// with a comma or a full stop. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include "Screen.h"

namespace Quill {

class TextScreen : public Engine::Component {
    ENGINE_COMPONENT(TextScreen, "Quill.TextScreen")
public:
    // Builds the screen on the component's object (a UI object that fills the screen).
    void Build(const ScreenServices& services);

private:
    ScreenServices services_;
};

} // namespace Quill
