// What the boot host does after the hand-over when asked to show the game: the phone's screen
// shrunk to fit (a desktop, or a third offscreen), the frames run and shown in a window or
// rendered offscreen, and the screenshots written. Main thread only.
#pragma once

#include "platform/input/ScriptedInput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Device;
class ManualClock;
class PlayerLoop;
} // namespace Engine

struct GameRunOptions {
    // Game time per frame when frames are counted or input is replayed: the same pictures every
    // run. A power of two, so that every time the game reads is exact whatever frame the boot
    // handed over in (with 1/60 s the rounding of the times differs with the boot's length, and
    // with it, now and then, what a frame-rate display shows or when a timer fires).
    static constexpr double FixedFrameSeconds = 1.0 / 64;

    bool window = false;
    std::int64_t frames = 0;                   // 0: not counted
    std::string screenshot;                    // the last frame's PNG file, or none
    std::map<std::int64_t, std::string> shots; // frame (from the hand-over) -> PNG file
    std::shared_ptr<Engine::ScriptedInput> script;
    std::int64_t shrink = 0; // 0: to fit the desktop in a window, 3 offscreen

    bool ShowsTheGame() const { return window || frames > 0; }
    bool FixedFrameTime() const { return frames > 0 || script; }
};

// The whole factor the phone's screen is shrunk by: the one asked for; in a window the smallest
// that fits the desktop (90 % of its usable area, so the title bar fits too); offscreen a third,
// which keeps a software renderer quick.
int ScreenDivisor(const GameRunOptions& options, const Engine::Device& device);

// Shrinks the emulated phone by a whole factor: screen, safe area and cut-outs alike, so that the
// game lays itself out for the smaller screen as it would for the phone.
void ShrinkScreen(Engine::Device& device, int divisor);

// Runs the game after the hand-over on the loop: the frames asked for (advancing the fixed clock
// when there is one, writing the shots on the way and the screenshot at the end), or in a window
// until it is closed; a window whose frames are counted holds the last one until it is closed.
// Returns the exit code, 0; raises InvalidOperationException when no window can be opened and
// IOException when a screenshot cannot be written.
int RunGame(const GameRunOptions& options, Engine::PlayerLoop& loop, Engine::ManualClock* fixedClock);
