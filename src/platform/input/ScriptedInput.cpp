// The scripted input source: queued actions become frames of input.
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <sstream>

namespace Engine {

// Turns a queue of scripted actions into input frames. The action methods and Load append steps to
// steps_, and each ReadFrame applies steps until the queue is empty or a wait holds it back. Apply
// records what changed in the frame and updates pointers_, which carries position, button and down
// state from one frame to the next. ReadFrame then completes the samples from that state, so they
// show where things stand at the end of the frame.
void ScriptedInput::Press(Vector2 position, PointerButton button, int pointerId)
{
    steps_.push_back({Kind::Press, position, pointerId, button});
}

void ScriptedInput::MoveTo(Vector2 position, int pointerId) { steps_.push_back({Kind::Move, position, pointerId}); }

void ScriptedInput::Release(int pointerId) { steps_.push_back({Kind::Release, {}, pointerId}); }

void ScriptedInput::Wheel(Vector2 delta) { steps_.push_back({Kind::Wheel, delta}); }

void ScriptedInput::Key(MoveDirection direction)
{
    Step step{Kind::Key, {}};
    step.direction = direction;
    steps_.push_back(step);
}

void ScriptedInput::Wait(int frames)
{
    // Zero or less queues nothing, so the actions around it fall into the same frame.
    if (frames <= 0) return;
    Step step{Kind::Wait, {}};
    step.frames = frames;
    steps_.push_back(step);
}

void ScriptedInput::Load(const std::string& script)
{
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    std::vector<Step> parsed;
    // Captures by reference, so the message names whichever line is being read when it is thrown;
    // blank and comment lines count too, starting from 1.
    auto bad = [&number, &line]() {
        return ArgumentException("input script line " + std::to_string(number) + " is not an action: \"" + line + "\"");
    };
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string text = line.substr(0, line.find('#'));
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb)) continue;
        Step step{Kind::Wait, {}};
        std::string extra;
        if (verb == "press" || verb == "move") {
            step.kind = verb == "press" ? Kind::Press : Kind::Move;
            if (!(words >> step.value.x >> step.value.y)) throw bad();
            if (step.kind == Kind::Press && (words >> extra)) {
                if (extra == "right") step.button = PointerButton::Right;
                else if (extra == "middle") step.button = PointerButton::Middle;
                else throw bad();
            }
        } else if (verb == "release") {
            step.kind = Kind::Release;
        } else if (verb == "wheel") {
            step.kind = Kind::Wheel;
            if (!(words >> step.value.x >> step.value.y)) throw bad();
        } else if (verb == "key") {
            step.kind = Kind::Key;
            std::string name;
            if (!(words >> name)) throw bad();
            if (name == "left") step.direction = MoveDirection::Left;
            else if (name == "right") step.direction = MoveDirection::Right;
            else if (name == "up") step.direction = MoveDirection::Up;
            else if (name == "down") step.direction = MoveDirection::Down;
            else throw bad();
        } else if (verb == "wait") {
            if (!(words >> step.frames) || step.frames < 0) throw bad();
        } else {
            throw bad();
        }
        // Catches leftovers after a complete action: "wait 2x" reads 2 and then fails on "x", and
        // "release 1" fails because the text form takes no pointer id.
        if (words >> extra) throw bad();
        parsed.push_back(step);
    }
    // nothing is queued from a script that has a bad line
    steps_.insert(steps_.end(), parsed.begin(), parsed.end());
}

// Finds the pointer or adds one that is not down. The reference holds only until pointers_ next
// grows or shrinks.
ScriptedInput::Pointer& ScriptedInput::PointerFor(int id)
{
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it != pointers_.end()) return *it;
    pointers_.push_back({id, PointerButton::Left, {}, false});
    return pointers_.back();
}

void ScriptedInput::Apply(const Step& step, InputFrame& frame)
{
    auto sampleFor = [&frame](int id) -> PointerSample& {
        for (PointerSample& s : frame.pointers)
            if (s.pointerId == id) return s;
        frame.pointers.push_back({});
        frame.pointers.back().pointerId = id;
        return frame.pointers.back();
    };
    switch (step.kind) {
    case Kind::Press: {
        Pointer& p = PointerFor(step.pointerId);
        p.position = step.value;
        p.button = step.button;
        p.down = true;
        // Only the change is noted here; ReadFrame fills in position, button and isDown. A press
        // and release in one frame therefore leave both flags set and isDown false.
        sampleFor(p.id).pressedThisFrame = true;
        break;
    }
    case Kind::Move: PointerFor(step.pointerId).position = step.value; break;
    case Kind::Release: {
        Pointer& p = PointerFor(step.pointerId);
        // Releasing a pointer that is not down reports no release.
        if (p.down) sampleFor(p.id).releasedThisFrame = true;
        p.down = false;
        break;
    }
    // Wheel steps in one frame add up, while for keys the last one wins.
    case Kind::Wheel: frame.scrollDelta += step.value; break;
    case Kind::Key: frame.move = step.direction; break;
    case Kind::Wait: break;
    }
}

InputFrame ScriptedInput::ReadFrame()
{
    InputFrame frame;
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (step.kind == Kind::Wait) {
            // The count drops once per frame. With "press 5 5", "wait 1", "release", the first
            // frame applies the press, takes the count from 1 to 0 and stops; the second finds 0,
            // drops the wait and applies the release.
            if (step.frames-- > 0) break; // this frame passes; the rest waits
            steps_.pop_front();
            continue;
        }
        Apply(step, frame);
        steps_.pop_front();
    }
    // Runs after all steps, so a pointer moved twice in a frame reports its last position, and a
    // held finger is listed even in frames without a step for it.
    for (const Pointer& p : pointers_) {
        PointerSample* sample = nullptr;
        for (PointerSample& s : frame.pointers)
            if (s.pointerId == p.id) sample = &s;
        if (!sample) {
            // the mouse is always over the screen; fingers are listed only while down
            if (!p.down && p.id != MousePointerId) continue;
            frame.pointers.push_back({});
            sample = &frame.pointers.back();
            sample->pointerId = p.id;
        }
        sample->button = p.button;
        sample->position = p.position;
        sample->isDown = p.down;
        sample->isTouch = p.id != MousePointerId;
    }
    // fingers that were lifted are forgotten once their release was reported
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && p.id != MousePointerId; });
    return frame;
}

} // namespace Engine
