// The safe-area adapter on an emulated iPhone (the notch at the top, the home indicator's inset
// at the bottom): its anchors, with and without the bottom inset, and where that puts the
// rectangle on the screen.
#include "platform/ui/UIFixture.h"

#include "platform/core/Debug.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"
#include "ui/shell/SafeAreaAdapter.h"

#include <string>
#include <vector>

using namespace UITest;

namespace {

class SafeAreaAdapterTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device{Engine::PlatformId::IOS};
    std::vector<std::string> lines;
    int hook = Engine::Debug::AddLogHook(
        [this](const std::string& message, const std::string&, Engine::LogType) { lines.push_back(message); });
    ~SafeAreaAdapterTest() override { Engine::Debug::RemoveLogHook(hook); }
};

TEST_F(SafeAreaAdapterTest, TheAnchorsAreTheSafeAreaAsFractionsOfTheScreenWithTheBottomInsetLeftOutByDefault)
{
    // the emulated iPhone: 1170 x 2532, safe from y 102 (home indicator) to 2391 (notch)
    ASSERT_EQ(device->ScreenWidth(), 1170);
    ASSERT_EQ(device->ScreenHeight(), 2532);
    ASSERT_EQ(device->SafeArea(), Engine::Rect(0, 102, 1170, 2289));
    ASSERT_FALSE(device->CutOuts().empty());

    UIRectangle* screen = MakeRect("Canvas");
    screen->Owner()->AttachComponent<Engine::UI::Canvas>();
    struct Case {
        bool ignoreButtom;
        Vector2 anchorMin, anchorMax;
        float bottomPixel;
    } cases[] = {
        {true, {0, 0}, {1, 2391.0f / 2532.0f}, 0},
        {false, {0, 102.0f / 2532.0f}, {1, 2391.0f / 2532.0f}, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreButtom ? "IgnoreButtom on" : "IgnoreButtom off");
        lines.clear();
        UIRectangle* safe = MakeRect("safe", screen);
        safe->SetSizeDelta({0, 0});
        auto* adapter = safe->Owner()->AttachComponent<SafeAreaAdapter>(c.ignoreButtom);
        EXPECT_EQ(adapter->IgnoreButtom, c.ignoreButtom);
        EXPECT_EQ(lines, (std::vector<std::string>{"安全区域:(x:0.00, y:102.00, width:1170.00, height:2289.00)"}));
        ExpectNear(safe->AnchorMin(), c.anchorMin, "anchor min", 1e-6f);
        ExpectNear(safe->AnchorMax(), c.anchorMax, "anchor max", 1e-6f);
        Engine::UI::RebuildRegistry::ForceUpdate();
        // on an overlay canvas of scale 1 world units are screen pixels
        const auto corners = safe->WorldCorners();
        ExpectNear(corners[0], {0, c.bottomPixel, 0}, "bottom left", 0.01f);
        ExpectNear(corners[2], {1170, 2391, 0}, "top right, below the notch", 0.01f);
    }
    EXPECT_TRUE(SafeAreaAdapter().IgnoreButtom) << "the default";
}

} // namespace
