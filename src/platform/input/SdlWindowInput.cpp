// SDL2 events to frames of input.
#include "platform/input/SdlWindowInput.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

// Drains SDL's event queue once per frame and turns it into pointer samples, wheel movement and a
// direction. Mouse and finger state lives in members between calls, so a button or finger held
// without new events is still reported as down. Events set the pressed and released flags as they
// arrive, and the closing part of ReadFrame fills in positions and held state. Positions are
// converted from window to screen coordinates on the way in, and a request to quit is kept in
// quitRequested_.
SdlWindowInput::SdlWindowInput(Vector2 windowSize, Vector2 screenSize)
    : windowSize_(windowSize), screenSize_(screenSize)
{
}

Vector2 SdlWindowInput::ToScreen(float windowX, float windowY) const
{
    // With an 800x600 window and a 1600x1200 screen both scales are 2, so window point (100, 50)
    // becomes (200, 1100). A window size of zero falls back to a scale of 1 instead of dividing by
    // it.
    float sx = windowSize_.x > 0 ? screenSize_.x / windowSize_.x : 1.0f;
    float sy = windowSize_.y > 0 ? screenSize_.y / windowSize_.y : 1.0f;
    // SDL counts y downwards from the top; the UI counts it upwards from the bottom
    return {windowX * sx, screenSize_.y - windowY * sy};
}

// Finds or adds the pointer's sample in this frame. The reference is good only until another
// sample is added, as the vector may then move.
PointerSample& SdlWindowInput::SampleFor(InputFrame& frame, int pointerId)
{
    for (PointerSample& s : frame.pointers)
        if (s.pointerId == pointerId) return s;
    frame.pointers.push_back({});
    frame.pointers.back().pointerId = pointerId;
    return frame.pointers.back();
}

// Maps SDL's finger id to a small index that stays the same while the finger is down. If fingers 0
// and 1 are down and 0 lifts, the next new finger gets 0, but not before the following frame,
// since lifted fingers stay listed until ReadFrame ends.
int SdlWindowInput::PointerIdForFinger(long long sdlId)
{
    for (const Finger& f : fingers_)
        if (f.sdlId == sdlId) return f.pointerId;
    // the lowest finger index not in use
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointerId == id; })) ++id;
    fingers_.push_back({sdlId, id, {}, false});
    return id;
}

static PointerButton ButtonOf(Uint8 sdlButton)
{
    if (sdlButton == SDL_BUTTON_RIGHT) return PointerButton::Right;
    if (sdlButton == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return PointerButton::Left;
}

InputFrame SdlWindowInput::ReadFrame()
{
    InputFrame frame;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
            // Only the window size changes here, so later events in the queue are scaled by the
            // new size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                windowSize_ = {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)};
            if (event.window.event == SDL_WINDOWEVENT_ENTER) mouseInside_ = true;
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break; // touches arrive as finger events too
            mouseInside_ = true;
            mousePosition_ = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            mouseInside_ = true;
            mousePosition_ = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            PointerSample& s = SampleFor(frame, MousePointerId);
            // One button at a time drives the mouse pointer. If left goes down, then right goes
            // down and up, the right button is ignored and the pointer stays pressed until left
            // goes up.
            if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                mouseDown_ = true;
                mouseButton_ = ButtonOf(event.button.button);
                s.pressedThisFrame = true;
            } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_ && ButtonOf(event.button.button) == mouseButton_) {
                mouseDown_ = false;
                s.releasedThisFrame = true;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dx = event.wheel.preciseX, dy = event.wheel.preciseY;
            // SDL negates the values when the system's scrolling is flipped; negating them again
            // keeps one sign convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            frame.scrollDelta += Vector2(dx, dy);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = PointerIdForFinger(static_cast<long long>(event.tfinger.fingerId));
            // The search cannot fail, because PointerIdForFinger has just found or added this
            // finger.
            auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                       [id](const Finger& f) { return f.pointerId == id; });
            // finger coordinates are fractions of the window
            finger->position = {event.tfinger.x * screenSize_.x, screenSize_.y - event.tfinger.y * screenSize_.y};
            PointerSample& s = SampleFor(frame, id);
            if (event.type == SDL_FINGERDOWN) {
                finger->down = true;
                s.pressedThisFrame = true;
            } else if (event.type == SDL_FINGERUP) {
                finger->down = false;
                s.releasedThisFrame = true;
            }
            break;
        }
        case SDL_KEYDOWN:
            // The last direction key in the frame wins. The repeats SDL sends for a held key count
            // as well.
            switch (event.key.keysym.sym) {
            case SDLK_LEFT: frame.move = MoveDirection::Left; break;
            case SDLK_RIGHT: frame.move = MoveDirection::Right; break;
            case SDLK_UP: frame.move = MoveDirection::Up; break;
            case SDLK_DOWN: frame.move = MoveDirection::Down; break;
            default: break;
            }
            break;
        default: break;
        }
    }

    // A drag that leaves the window keeps its sample through mouseDown_. The last condition covers
    // a button released just before the mouse left in the same frame, whose sample still needs its
    // position.
    if (mouseInside_ || mouseDown_ || !frame.pointers.empty()) {
        PointerSample& mouse = SampleFor(frame, MousePointerId);
        mouse.position = mousePosition_;
        mouse.isDown = mouseDown_;
        mouse.button = mouseButton_;
    }
    for (const Finger& f : fingers_) {
        PointerSample& s = SampleFor(frame, f.pointerId);
        s.position = f.position;
        s.isDown = f.down;
        s.isTouch = true;
    }
    // Done last, so a lifted finger still gets its final position reported before its index
    // becomes free.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    return frame;
}

} // namespace Engine
