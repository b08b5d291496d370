// The standard scroll view under scripted input through the event system: the wheel turned
// towards the user shows what lies below (the content moves up), and a drag that starts on a
// button in the list moves the list and lets go of the button without a click.
#include "ControlsFixture.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"

using namespace ControlsTest;
using Engine::UI::Button;
using Engine::UI::MovementType;
using Engine::UI::ScrollView;

class ScrollViewInputTest : public ControlsLoopTest {
protected:
    ScrollView* view = nullptr;
    UIRectangle* content = nullptr;

    void SetUp() override
    {
        ControlsLoopTest::SetUp();
        // a 200 x 300 view at (80, 120) over a 900 high list hung from its top
        UIRectangle* viewport = Place("view", Rect(80, 120, 200, 300));
        content = MakeRect("content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 900});
        content->SetAnchoredPosition({0, 0});
        view = viewport->Owner()->AttachComponent<ScrollView>();
        view->SetContent(content);
        view->SetHorizontal(false);
        view->SetMovement(MovementType::Clamped);
        view->SetScrollSensitivity(20);
        Frame();
    }
};

TEST_F(ScrollViewInputTest, TheWheelTurnedTowardsTheUserMovesTheContentUp)
{
    input->Load("move 180 270\nwait 1\nwheel 0 -2\n");
    RunScript();
    Frame();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 40) << "two notches towards the user: 40 units up";
    input->Load("wheel 0 1\n");
    RunScript();
    Frame();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 20) << "one notch away from the user: 20 units back down";
}

TEST_F(ScrollViewInputTest, ADragFromAButtonInTheListMovesTheListAndDoesNotClick)
{
    // the first row of the list, a button across it
    auto* row = MakeControl<Button>("row", Rect(80, 370, 200, 50), content);
    int clicks = 0;
    row->Clicked().AddListener(Engine::Callback<void()>::FromCallable([&] { ++clicks; }));

    input->Load("press 180 390\n");
    RunScript();
    EXPECT_EQ(row->CurrentState(), SelectionState::Pressed);
    // 3 px up a frame: the drag begins at 12 px, and the content follows from there
    for (int y = 393; y <= 420; y += 3) input->Load("move 180 " + std::to_string(y) + "\nwait 1\n");
    RunScript();
    EXPECT_NE(row->CurrentState(), SelectionState::Pressed) << "the row let go once the list was dragged";
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 18);
    input->Load("release\n");
    RunScript();
    EXPECT_EQ(clicks, 0);
}
