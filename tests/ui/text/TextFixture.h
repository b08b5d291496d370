// A scene for the toolkit's text suites: a fresh 360 x 640 device, an overlay canvas with a
// graphic ray caster, an event system on a scripted source, texts centred on the canvas, and a
// record of the log lines of each kind.
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Time.h"
#include "platform/font/GeneratedText.h"
#include "platform/font/TextGenerator.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/UIVertex.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace TextTest {

using namespace UITest;
using Engine::Color32;
using Engine::GeneratedLine;
using Engine::GlyphQuad;
using Engine::LogType;
using Engine::Rect;
using Engine::UIVertex;
using Engine::UI::Canvas;
using Engine::UI::Text;

inline constexpr int ScreenWidth = 360;
inline constexpr int ScreenHeight = 640;

struct LogLine {
    LogType type;
    std::string message;
};

class TextLoopTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    UIRectangle* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    std::vector<LogLine> log;

    void SetUp() override
    {
        device->SetScreenSize(ScreenWidth, ScreenHeight);
        canvasRect = MakeRect("Canvas");
        canvas = canvasRect->Owner()->AttachComponent<Canvas>();
        canvasRect->Owner()->AttachComponent<Engine::UI::CanvasRayCaster>();
        SceneObject::Create("EventSystem")->AttachComponent<Engine::UI::EventSystem>()->SetInputSource(input);
        Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, LogType type) {
            log.push_back({type, message});
        });
    }
    void TearDown() override { Engine::Debug::ClearLogHooks(); }

    // A text of type T of the size, centred on the canvas (its pivot at the screen's centre), at
    // the font size.
    template <class T>
    T* MakeText(std::u16string content, Vector2 size, int fontSize = 30)
    {
        UIRectangle* rect = MakeRect("text", canvasRect);
        rect->SetSizeDelta(size);
        auto* text = rect->Owner()->AttachComponent<T>();
        text->SetFontSize(fontSize);
        text->SetText16(std::move(content));
        return text;
    }
    // The log lines of a kind.
    std::vector<std::string> Logged(LogType type) const
    {
        std::vector<std::string> lines;
        for (const LogLine& line : log)
            if (line.type == type) lines.push_back(line.message);
        return lines;
    }
    // Clicks the screen point and runs the frames it takes.
    void Click(Vector2 screenPoint)
    {
        Engine::UI::RebuildRegistry::ForceUpdate();
        input->Press(screenPoint);
        input->Release();
        while (input->HasPendingActions()) Frame();
    }
    // Steps frames of 1/60 s until the seconds have passed.
    void RunFor(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60) Frame();
    }
    // Where a point of the text's local space is on the screen (the overlay canvas's world).
    static Vector2 OnScreen(const Text& text, Vector2 local)
    {
        const Vector3 world = text.GetTransform()->LocalToWorldPoint({local.x, local.y, 0});
        return {world.x, world.y};
    }
};

// The first-character indices of the text's lines as laid out now.
inline std::vector<int> LineStarts(Text& text)
{
    std::vector<int> starts;
    for (const GeneratedLine& line : text.Lines()) starts.push_back(line.FirstCharacter);
    return starts;
}

// The box of the generator's quads of the characters [first, last], in the text's local units.
inline Rect QuadUnion(Text& text, int first, int last)
{
    float xMin = 1e30f, yMin = 1e30f, xMax = -1e30f, yMax = -1e30f;
    const float pixelsPerUnit = text.PixelsPerUnit();
    for (const GlyphQuad& quad : text.CachedGenerator().Quads()) {
        if (quad.Character < first || quad.Character > last) continue;
        for (const Vector2& corner : quad.Position) {
            xMin = std::min(xMin, corner.x / pixelsPerUnit);
            yMin = std::min(yMin, corner.y / pixelsPerUnit);
            xMax = std::max(xMax, corner.x / pixelsPerUnit);
            yMax = std::max(yMax, corner.y / pixelsPerUnit);
        }
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

inline void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected,
                         const std::string& what, float tolerance = 1e-3f)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ExpectNear(actual[i], expected[i], what + ", point " + std::to_string(i), tolerance);
}

inline void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what, float tolerance = 1e-3f)
{
    ExpectNear(actual.Min(), expected.Min(), what + ", lower left", tolerance);
    ExpectNear(actual.Max(), expected.Max(), what + ", upper right", tolerance);
}

} // namespace TextTest
