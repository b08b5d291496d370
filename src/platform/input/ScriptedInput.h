// An input source driven by a script: tests and replays say what the pointer, the wheel and the
// keys do, frame by frame, under the manual clock. Actions given before a frame are what that
// frame reads; "Wait" spreads a script over later frames.
//
// The text form, one action per line ('#' starts a comment):
//   press X Y [right|middle]    move X Y    release    wheel DX DY
//   key left|right|up|down      wait N      (the actions after it come N frames later)
#pragma once

#include "platform/core/base/Exceptions.h"
#include "platform/input/InputFrame.h"

#include <deque>
#include <string>
#include <vector>

namespace Engine {

class ScriptedInput final : public IInputSource {
public:
    // Presses the pointer at a point (the mouse unless a finger id is given).
    void Press(Vector2 position, PointerButton button = PointerButton::Left, int pointerId = MousePointerId);
    // Moves the pointer (pressed or not) to a point.
    void MoveTo(Vector2 position, int pointerId = MousePointerId);
    // Releases the pointer where it is.
    void Release(int pointerId = MousePointerId);
    // Turns the wheel by a delta in the next frame.
    void Wheel(Vector2 delta);
    // Presses a direction key in the next frame.
    void Key(MoveDirection direction);
    // Lets frames pass: the actions queued after this reach the frame that many frames later.
    void Wait(int frames);

    // Queues a script in the text form above; raises ArgumentException naming the line that is
    // not an action.
    void Load(const std::string& script);
    // True while queued actions have not been read yet.
    bool HasPendingActions() const { return !steps_.empty(); }

    InputFrame ReadFrame() override;

private:
    enum class Kind { Press, Move, Release, Wheel, Key, Wait };
    struct Step {
        Kind kind;
        Vector2 value;
        int pointerId = MousePointerId;
        PointerButton button = PointerButton::Left;
        MoveDirection direction = MoveDirection::None;
        int frames = 0;
    };
    struct Pointer {
        int id;
        PointerButton button;
        Vector2 position;
        bool down;
    };
    Pointer& PointerFor(int id);
    void Apply(const Step& step, InputFrame& frame);

    std::deque<Step> steps_;
    std::vector<Pointer> pointers_;
};

} // namespace Engine
