// The game after the hand-over: screen size, frames, window and screenshots.
#include "GameRun.h"

#include "GameView.h"

#include "platform/core/Clock.h"
#include "platform/core/PlayerLoop.h"
#include "platform/render/DesktopDisplay.h"
#include "platform/services/Device.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

int ScreenDivisor(const GameRunOptions& options, const Engine::Device& device)
{
    // A factor that was asked for wins over the desktop's size. The command line limits it to 1 to
    // 10, so the narrowing loses nothing.
    if (options.shrink > 0) return static_cast<int>(options.shrink);
    if (!options.window) return 3;
    std::optional<Engine::DesktopArea> desktop = Engine::UsableDesktopArea();
    if (!desktop) return 3; // opening the window will say what is wrong
    int divisor = 1;
    // For a 1080 x 2400 screen on a 1920 x 1080 desktop the limits are 1728 and 972: 2400 / 2 =
    // 1200 is too tall, 2400 / 3 = 800 fits, so the result is 3. The search ends at 10 even when
    // that does not fit.
    while (divisor < 10 && (device.ScreenWidth() / divisor > desktop->width * 9 / 10 ||
                            device.ScreenHeight() / divisor > desktop->height * 9 / 10))
        ++divisor;
    return divisor;
}

void ShrinkScreen(Engine::Device& device, int divisor)
{
    // Factor 1 changes nothing, and this also keeps zero out of the divisions below.
    if (divisor <= 1) return;
    const float f = static_cast<float>(divisor);
    auto shrink = [f](Engine::Rect r) { return Engine::Rect(r.x / f, r.y / f, r.width / f, r.height / f); };
    device.SetScreenSize(device.ScreenWidth() / divisor, device.ScreenHeight() / divisor);
    device.SetSafeArea(shrink(device.SafeArea()));
    std::vector<Engine::Rect> cutOuts = device.CutOuts();
    for (Engine::Rect& cutOut : cutOuts) cutOut = shrink(cutOut);
    device.SetCutOuts(cutOuts);
}

int RunGame(const GameRunOptions& options, Engine::PlayerLoop& loop, Engine::ManualClock* fixedClock)
{
    const Engine::Device& device = Engine::Device::Current();
    GameView view(options.window, device.ScreenWidth(), device.ScreenHeight(), options.script);
    if (options.window) {
        int left = 0, top = 0;
        view.WindowPosition(left, top);
        std::cout << "[Host] window " << device.ScreenWidth() << " x " << device.ScreenHeight() << " at " << left << ","
                  << top << "; close it to end" << std::endl;
    }
    // Frames count from 1, as the keys of the shots do. With frames at 0 only closing the window
    // ends the loop, so callers enter only when ShowsTheGame() holds.
    for (std::int64_t frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        auto frameStart = std::chrono::steady_clock::now();
        view.BeforeFrame();
        // Asked before the clock moves, so no further game frame runs after a close. Leaving here
        // also skips the final screenshot.
        if (view.QuitRequested()) return 0;
        if (fixedClock) fixedClock->Advance(GameRunOptions::FixedFrameSeconds);
        loop.RunFrame(); // renders, and shows the frame in the window
        view.AfterFrame();
        if (auto shot = options.shots.find(frame); shot != options.shots.end()) {
            view.WriteLastFrame(shot->second);
            std::cout << "[Host] wrote frame " << frame << " to " << shot->second << std::endl;
        }
        // The wait is measured from the frame's start, so drawing time is part of the 16.667 ms
        // and a slower frame does not wait at all. It paces real time only; a fixed clock still
        // moves 1/64 s a frame.
        if (options.window) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    if (!options.screenshot.empty()) {
        view.WriteLastFrame(options.screenshot);
        std::cout << "[Host] wrote frame " << options.frames << " to " << options.screenshot << std::endl;
    }
    if (!options.window) return 0;
    std::cout << "[Host] frame " << options.frames << " stays shown; close the window to end" << std::endl;
    // The loop no longer runs, so game time stands still. ShowLastFrameAgain also reads the
    // window's events, without which the close would go unnoticed.
    while (!view.QuitRequested()) {
        view.ShowLastFrameAgain();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
