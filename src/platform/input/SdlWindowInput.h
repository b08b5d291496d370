// The input source of a program's SDL2 window: the mouse (left, right, middle), touches, the
// wheel and the arrow keys, turned into screen pixels of the emulated device (origin at the
// bottom-left, y up) whatever size the window has. SDL must have its video part started (the
// window does that); this source drains SDL's event queue on the main thread.
#pragma once

#include "platform/input/InputFrame.h"

#include <vector>

namespace Engine {

class SdlWindowInput final : public IInputSource {
public:
    // Maps window coordinates of a window of the given size onto a screen of the given size.
    SdlWindowInput(Vector2 windowSize, Vector2 screenSize);

    // The window was resized to this many window coordinates.
    void SetWindowSize(Vector2 windowSize) { windowSize_ = windowSize; }
    // True once the user asked to close the window.
    bool QuitRequested() const { return quitRequested_; }

    InputFrame ReadFrame() override;

private:
    struct Finger {
        long long sdlId;
        int pointerId;
        Vector2 position;
        bool down;
    };
    Vector2 ToScreen(float windowX, float windowY) const;
    PointerSample& SampleFor(InputFrame& frame, int pointerId);
    int PointerIdForFinger(long long sdlId);

    Vector2 windowSize_;
    Vector2 screenSize_;
    bool quitRequested_ = false;
    // the mouse: where it is and which button holds it down
    Vector2 mousePosition_;
    bool mouseDown_ = false;
    bool mouseInside_ = false;
    PointerButton mouseButton_ = PointerButton::Left;
    std::vector<Finger> fingers_;
};

} // namespace Engine
