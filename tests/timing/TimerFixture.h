// Frame-by-frame stepping for timer tests: a player loop on a manual clock, frameHandle once per
// frame, the timer registry emptied around each test and every log line captured.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "timing/KTW_FrameTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TimingTest {

// Records its firings as "<label>@<tick>" into a shared list, so that order across timers shows.
struct Probe {
    std::vector<std::string>* events = nullptr;
    const int* tick = nullptr;
    std::string label;
    int fired = 0;

    void fire()
    {
        ++fired;
        events->push_back(label + "@" + std::to_string(*tick));
    }
    void over() { events->push_back(label + ".over@" + std::to_string(*tick)); }
    void other() {}

    KTW_FrameTimeItem::OnTick0 Tick() { return {this, &Probe::fire}; }
    KTW_FrameTimeItem::OnTickEnd Over() { return {this, &Probe::over}; }
    KTW_FrameTimeItem::OnTick0 OverAsTick() { return {this, &Probe::over}; }
};

class TimerFixture : public ::testing::Test {
protected:
    TimerFixture() : loop(std::make_shared<Engine::ManualClock>()) {}

    void SetUp() override
    {
        KTW_FrameTimerManager::clear();
        hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            const char* level = type == Engine::LogType::Error ? "E:" : type == Engine::LogType::Warning ? "W:" : "I:";
            logs.push_back(level + message);
        });
    }
    void TearDown() override
    {
        Engine::Debug::RemoveLogHook(hook);
        KTW_FrameTimerManager::clear();
    }

    // One frame: the clock moves, the loop runs, then the timers tick.
    void Tick(double seconds = 1.0 / 60)
    {
        ++tick;
        loop.StepFrame(seconds);
        KTW_FrameTimerManager::frameHandle();
    }
    void Ticks(int frames, double seconds = 1.0 / 60)
    {
        for (int i = 0; i < frames; ++i) Tick(seconds);
    }
    Probe MakeProbe(const std::string& label) { return Probe{&events, &tick, label}; }

    Engine::PlayerLoop loop;
    int tick = 0;
    int hook = -1;
    std::vector<std::string> events;
    std::vector<std::string> logs;
};

} // namespace TimingTest
