// The scrollbar: where the handle is anchored for each direction, the value in steps, what
// setting the value raises, dragging the handle (grabbed inside it or beside it), paging towards
// a held pointer once a frame, and a bar without a handle.
#include "platform/ui/UIFixture.h"

#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/events/UIEvents.h"
#include "services/FreshDevice.h"

#include <vector>

using namespace UITest;
using namespace Engine::UI;
using Direction = Scrollbar::Direction;

class ScrollbarTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    UIRectangle* screen = MakeScreen({1080, 1920});
    std::vector<float> heard;

    // A bar centred on (540, 960), 400 long and 20 across, whose handle fills a sliding area the
    // size of the bar.
    Scrollbar* MakeBar(Direction direction, float size = 0.2f)
    {
        const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
        UIRectangle* rect = MakeRect("bar", screen);
        rect->SetSizeDelta(vertical ? Vector2{20, 400} : Vector2{400, 20});
        UIRectangle* area = MakeRect("Sliding Area", rect);
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        UIRectangle* handle = MakeRect("Handle", area);
        handle->SetSizeDelta({0, 0});
        auto* bar = rect->Owner()->AttachComponent<Scrollbar>();
        bar->SetSize(size);
        bar->SetDirection(direction);
        bar->SetHandleRect(handle);
        bar->ValueChanged().AddListener(
            Engine::Callback<void(float)>::FromCallable([this](float value) { heard.push_back(value); }));
        return bar;
    }
    static PointerEvent PointerAt(Vector2 at)
    {
        PointerEvent e(nullptr);
        e.position = at;
        e.pressPosition = at;
        return e;
    }
    // The handle's centre in world space (screen pixels).
    static Vector2 HandleCentre(const Scrollbar* bar)
    {
        const auto corners = bar->HandleRect()->WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
};

TEST_F(ScrollbarTest, TheHandleIsAnchoredAlongTheAxisByValueAndSizeAndAcrossItOverTheWholeBar)
{
    struct Case {
        Direction direction;
        float value;
        Vector2 min, max;
    };
    // value 0.25 with size 0.2 leaves the handle 0.25 × 0.8 = 0.2 from its start
    const Case cases[] = {
        {Direction::LeftToRight, 0.25f, {0.2f, 0}, {0.4f, 1}}, {Direction::RightToLeft, 0.25f, {0.6f, 0}, {0.8f, 1}},
        {Direction::BottomToTop, 0.25f, {0, 0.2f}, {1, 0.4f}}, {Direction::TopToBottom, 0.25f, {0, 0.6f}, {1, 0.8f}},
        {Direction::TopToBottom, 0.0f, {0, 0.8f}, {1, 1.0f}},  {Direction::LeftToRight, 1.0f, {0.8f, 0}, {1.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Scrollbar* bar = MakeBar(c.direction);
        bar->SetValue(c.value);
        ExpectNear(bar->HandleRect()->AnchorMin(), c.min, "anchor min");
        ExpectNear(bar->HandleRect()->AnchorMax(), c.max, "anchor max");
        EXPECT_TRUE(Includes(bar->HandleRect()->Driven(), DrivenProperties::Anchors));
    }
    // the standard bar's handle size can be written, and places the handle
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    bar->SetValue(0.5f);
    bar->SetSize(0.5f);
    EXPECT_FLOAT_EQ(bar->Size(), 0.5f);
    ExpectNear(bar->HandleRect()->AnchorMin(), {0.25f, 0}, "resized handle");
    bar->SetSize(3);
    EXPECT_FLOAT_EQ(bar->Size(), 1.0f);
}

TEST_F(ScrollbarTest, TheValueComesInStepsRoundedHalfToEven)
{
    struct Case {
        int steps;
        float stored;
        float value;
        float stepSize;
    };
    const Case cases[] = {
        {5, 0.3f, 0.25f, 0.25f},                         // round(1.2) / 4
        {5, 0.375f, 0.5f, 0.25f},                        // round(1.5) = 2
        {5, 0.625f, 0.5f, 0.25f},                        // round(2.5) = 2
        {2, 0.5f, 0.0f, 1.0f},                           // round(0.5) = 0
        {11, 0.33f, 0.3f, 0.1f},  {1, 0.3f, 0.3f, 0.1f}, // one step is continuous
        {0, 0.3f, 0.3f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, stored " + std::to_string(c.stored));
        Scrollbar* bar = MakeBar(Direction::LeftToRight);
        bar->SetNumberOfSteps(c.steps);
        bar->Set(c.stored, false);
        EXPECT_NEAR(bar->Value(), c.value, 1e-6f);
        EXPECT_NEAR(bar->StepSize(), c.stepSize, 1e-6f);
    }
    // more steps later re-step the value and report it
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    bar->Set(0.3f, false);
    heard.clear();
    bar->SetNumberOfSteps(3);
    EXPECT_EQ(heard, std::vector<float>{0.5f});
}

TEST_F(ScrollbarTest, SettingTheValueClampsItAndReportsOnlyAChange)
{
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    bar->SetValue(0.5f);
    heard.clear();
    bar->SetValue(1.7f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    EXPECT_EQ(heard, std::vector<float>{1.0f});

    // the same value again: no event, and the handle is not touched
    bar->HandleRect()->SetAnchors({0.1f, 0}, {0.2f, 1});
    bar->SetValue(1.0f);
    bar->SetValue(5.0f);
    EXPECT_EQ(heard.size(), 1u);
    ExpectNear(bar->HandleRect()->AnchorMin(), {0.1f, 0}, "handle left alone");

    bar->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    bar->Set(0.75f, false);
    EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f})) << "a set without callback is silent";
    ExpectNear(bar->HandleRect()->AnchorMin(), {0.6f, 0}, "but places the handle");
}

TEST_F(ScrollbarTest, DraggingKeepsTheGrabbedPointOfTheHandleUnderThePointer)
{
    struct Case {
        const char* what;
        Direction direction;
        Vector2 grab; // from the handle's centre
        Vector2 move; // from the grab
    };
    const Case cases[] = {
        {"left to right, grabbed off-centre", Direction::LeftToRight, {30, 5}, {160, 0}},
        {"right to left, grabbed at the centre", Direction::RightToLeft, {0, 0}, {-150, 0}},
        {"bottom to top", Direction::BottomToTop, {0, -20}, {0, 170}},
        {"top to bottom", Direction::TopToBottom, {3, 10}, {0, -120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scrollbar* bar = MakeBar(c.direction);
        const Vector2 press = HandleCentre(bar) + c.grab;
        PointerEvent e = PointerAt(press);
        bar->OnPotentialDrag(e);
        EXPECT_FALSE(e.useDragThreshold) << "a bar drags from the first movement";
        bar->OnBeginDrag(e);
        e.position = press + c.move;
        bar->OnDrag(e);
        ExpectNear(HandleCentre(bar) + c.grab, press + c.move, "the grabbed point", 1e-2f);
        EXPECT_GT(bar->Value(), 0.0f);
    }
    // pressed beside the handle, the drag puts the handle's centre under the pointer
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    PointerEvent e = PointerAt({640, 960});
    bar->OnBeginDrag(e);
    bar->OnDrag(e);
    ExpectNear(HandleCentre(bar), {640, 960}, "centred under the pointer", 1e-2f);
    EXPECT_NEAR(bar->Value(), 260.0f / 320.0f, 1e-5f);
    // and only the primary button drags
    e.button = Engine::PointerButton::Right;
    e.position = {400, 960};
    bar->OnDrag(e);
    EXPECT_NEAR(bar->Value(), 260.0f / 320.0f, 1e-5f);
}

// Held beside the handle, the pointer pages the value by the handle's size: at the press, then
// at the end of every frame, until the handle lies under the pointer.
TEST_F(ScrollbarTest, AHeldPointerPagesTowardsItselfUntilTheHandleIsUnderIt)
{
    struct Case {
        const char* what;
        Direction direction;
        float size;
        Vector2 pointer;
        std::vector<float> afterPress; // the value after the press and after each frame
    };
    // the bar runs from x 340 to 740 (y 760 to 1160); the handle starts at the start end
    const Case cases[] = {
        {"left to right", Direction::LeftToRight, 0.2f, {640, 960}, {0.2f, 0.4f, 0.6f, 0.8f, 0.8f}},
        {"right to left: the handle comes left",
         Direction::RightToLeft,
         0.2f,
         {440, 960},
         {0.2f, 0.4f, 0.6f, 0.8f, 0.8f}},
        {"bottom to top", Direction::BottomToTop, 0.25f, {540, 1000}, {0.25f, 0.5f, 0.5f}},
        {"top to bottom: the handle comes down", Direction::TopToBottom, 0.25f, {540, 920}, {0.25f, 0.5f, 0.5f}},
        {"a handle of size 0 never moves", Direction::LeftToRight, 0.0f, {640, 960}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scrollbar* bar = MakeBar(c.direction, c.size);
        PointerEvent e = PointerAt(c.pointer);
        bar->OnPointerDown(e);
        std::vector<float> values{bar->Value()};
        for (std::size_t frame = 1; frame < c.afterPress.size(); ++frame) {
            Frame();
            values.push_back(bar->Value());
        }
        ASSERT_EQ(values.size(), c.afterPress.size());
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.afterPress[i], 1e-5f) << "step " << i;

        bar->OnPointerUp(e);
        Frame();
        bar->SetValue(0.0f);
        Frame();
        EXPECT_NEAR(bar->Value(), 0.0f, 1e-6f) << "released: no more pages";
        bar->Owner()->SetActiveSelf(false);
    }
    // a drag that begins ends the paging
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    PointerEvent e = PointerAt({700, 960});
    bar->OnPointerDown(e);
    bar->OnBeginDrag(e);
    const float atDrag = bar->Value();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(bar->Value(), atDrag);
}

TEST_F(ScrollbarTest, ADirectionWithTheRectangleTurnsAndMirrorsTheBarInPlace)
{
    Scrollbar* bar = MakeBar(Direction::LeftToRight);
    UIRectangle* own = bar->Rectangle();
    own->SetAnchoredPosition({30, 40});
    UIRectangle* label = MakeRect("label", own);
    label->SetAnchoredPosition({100, 5});
    bar->SetValue(0.25f);

    bar->SetDirection(Direction::BottomToTop, true); // the axis changes: turned
    ExpectNear(own->SizeDelta(), {20, 400}, "the bar stands up");
    ExpectNear(own->AnchoredPosition(), {30, 40}, "in its place");
    ExpectNear(label->AnchoredPosition(), {5, 100}, "its content turned with it");
    ExpectNear(bar->HandleRect()->AnchorMin(), {0, 0.2f}, "the handle along the new axis");

    bar->SetDirection(Direction::TopToBottom, true); // the reversal changes: mirrored
    ExpectNear(own->SizeDelta(), {20, 400}, "same shape");
    ExpectNear(label->AnchoredPosition(), {5, -100}, "its content mirrored");
    ExpectNear(bar->HandleRect()->AnchorMin(), {0, 0.6f}, "the handle from the top");

    bar->SetDirection(Direction::RightToLeft, false); // the rectangle is left alone
    ExpectNear(own->SizeDelta(), {20, 400}, "left alone");
    ExpectNear(label->AnchoredPosition(), {5, -100}, "left alone");
}

TEST_F(ScrollbarTest, ABarWithoutAHandleKeepsItsValueAndIgnoresThePointer)
{
    UIRectangle* rect = MakeRect("bar", screen);
    auto* bar = rect->Owner()->AttachComponent<Scrollbar>();
    bar->ValueChanged().AddListener(
        Engine::Callback<void(float)>::FromCallable([this](float v) { heard.push_back(v); }));
    bar->SetValue(0.4f);
    EXPECT_EQ(heard, std::vector<float>{0.4f});
    PointerEvent e = PointerAt({540, 960});
    bar->OnBeginDrag(e);
    bar->OnDrag(e);
    bar->OnPointerDown(e);
    Frame();
    bar->OnPointerUp(e);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    // a handle at the root has no container either
    UIRectangle* loose = MakeRect("loose handle");
    bar->SetHandleRect(loose);
    bar->SetValue(0.9f);
    EXPECT_EQ(loose->AnchorMin(), Vector2(0.5f, 0.5f));
}
