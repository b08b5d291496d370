// The frame-rate display: counts frames, reads the rate once each half second of real time has
// passed (frames since the last reading over the time since then) and writes it into the text
// component on its object, green above 19 frames a second, yellow below 11 and red in between.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace Engine::UI {
class Text;
} // namespace Engine::UI

class FPSCounter : public Engine::Component {
    ENGINE_COMPONENT(FPSCounter, "FPSCounter")
public:
    FPSCounter() = default;
    // A copy counts from its own first frame.
    FPSCounter(const FPSCounter& other) : Component(other) {}

    // Seconds of real time in each measurement.
    static constexpr float fpsMeasurePeriod = 0.5f;
    // The text shown: {0} the colour, {1} the rate.
    static constexpr const char* display = "<color=#{0}>{1} FPS</color>";

    // The colour texts, by index: above 19, 11 to 19, below 11 frames a second.
    std::vector<std::string> colors{"00ff00", "ff0000", "ffff00"};

    // The rate of the last finished period, in whole frames a second.
    int CurrentFps() const { return m_CurrentFps; }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.0f;
    double m_LastReading = 0.0; // real time of the last reading (or of the first frame)
    int m_CurrentFps = 0;
    Engine::Ref<Engine::UI::Text> m_GuiText;
};
