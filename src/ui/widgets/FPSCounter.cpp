// Counting frames over half seconds of real time.
#include "ui/widgets/FPSCounter.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/graphics/Text.h"

ENGINE_REGISTER_COMPONENT("Stagehand", FPSCounter);

namespace {

// The display text with its two places filled.
std::string Display(const std::string& color, int fps)
{
    std::string text = FPSCounter::display;
    text.replace(text.find("{0}"), 3, color);
    text.replace(text.find("{1}"), 3, std::to_string(fps));
    return text;
}

} // namespace

void FPSCounter::OnFirstFrame()
{
    const double now = Engine::Time::RealTimeSinceStartUp();
    m_FpsNextPeriod = static_cast<float>(now + fpsMeasurePeriod);
    m_LastReading = now;
    m_GuiText = Owner()->FindComponent<Engine::UI::Text>();
}

void FPSCounter::OnUpdate()
{
    ++m_FpsAccumulator;
    const double now = Engine::Time::RealTimeSinceStartUp();
    if (!(now > m_FpsNextPeriod)) return;
    // The frames counted are those since the last reading, so they are divided by the time since
    // then. At a steady rate the period's end falls on a frame, and clock rounding alone decides
    // whether that frame or the next one reads; measured from the period's end instead, a steady
    // 10 frames a second would read as 8 whenever the next one does.
    const double elapsed = now - m_LastReading;
    if (!(elapsed > 0.0)) return; // a frame that took no time: count on
    // a steady rate lands a hair below its whole number, which truncation would make one less
    constexpr double roundingSlack = 1e-4;
    m_CurrentFps = static_cast<int>(m_FpsAccumulator / elapsed + roundingSlack);
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += fpsMeasurePeriod;
    m_LastReading = now;
    if (Engine::UI::Text* text = m_GuiText.Get()) {
        const std::size_t entry = m_CurrentFps > 19 ? 0 : m_CurrentFps < 11 ? 2 : 1;
        text->SetText(Display(colors[entry], m_CurrentFps));
    }
}
