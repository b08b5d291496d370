// One frame of input as the event system reads it: every pointer that is down or changed in the
// frame, the wheel's movement and the direction key pressed. Positions are screen pixels with
// the origin at the bottom-left corner and y growing upwards, like UI rectangles.
#pragma once

#include "platform/math/Vector2.h"

#include <vector>

namespace Engine {

// The mouse button that drives a pointer; a touch counts as the left (primary) button.
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// The direction of a navigation key or a gamepad stick push.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// The id of the mouse's pointer; touches use their finger index from 0 up.
inline constexpr int MousePointerId = -1;

struct PointerSample {
    int pointerId = MousePointerId;
    PointerButton button = PointerButton::Left;
    // Where the pointer is at the end of the frame.
    Vector2 position;
    // Held down at the end of the frame.
    bool isDown = false;
    // Went down during the frame.
    bool pressedThisFrame = false;
    // Went up during the frame (a press and a release in one frame sets both).
    bool releasedThisFrame = false;
    // A finger rather than the mouse.
    bool isTouch = false;
};

struct InputFrame {
    // Pointers that are down, moved or changed in the frame; the mouse is listed whenever it is
    // over the screen, so that enter and exit can be told.
    std::vector<PointerSample> pointers;
    // The wheel's movement in the frame; positive y scrolls the content up, away from the user.
    Vector2 scrollDelta;
    // The direction key pressed in the frame, None when there was none.
    MoveDirection move = MoveDirection::None;
};

// Where the event system reads its input from, once a frame on the main thread.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // What happened since the last call.
    virtual InputFrame ReadFrame() = 0;
};

} // namespace Engine
