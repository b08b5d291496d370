// The standard scrollbar and scroll view under scripted input through the event system: a press
// beside the handle selects the bar and pages towards the pointer until release, a drag of the
// handle follows from the first movement, the direction keys move the value along the bar or the
// selection to a neighbour, and a list flung by the pointer carries on with its bar following.
#include "ControlsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/Scrollbar.h"

#include <vector>

using namespace ControlsTest;
using Engine::UI::Button;
using Engine::UI::Scrollbar;
using Direction = Scrollbar::Direction;

class ScrollbarInputTest : public ControlsLoopTest {
protected:
    Scrollbar* bar = nullptr;
    std::vector<float> changes;

    // A bar over the area with a handle of a fifth of it, in a sliding area that spans it.
    void Build(Rect area, Direction direction, int steps = 0)
    {
        bar = MakeControl<Scrollbar>("bar", area);
        UIRectangle* slidingArea = MakeRect("sliding area", bar->Rectangle());
        slidingArea->SetAnchors({0, 0}, {1, 1});
        slidingArea->SetSizeDelta({0, 0});
        UIRectangle* handle = MakeRect("handle", slidingArea);
        handle->SetSizeDelta({0, 0});
        handle->Owner()->AttachComponent<Image>();
        bar->SetSize(0.2f);
        bar->SetNumberOfSteps(steps);
        bar->SetDirection(direction);
        bar->SetHandleRect(handle);
        bar->ValueChanged().AddListener(
            Engine::Callback<void(float)>::FromCallable([this](float value) { changes.push_back(value); }));
    }
    void Run(const std::string& script)
    {
        input->Load(script);
        RunScript();
    }
};

TEST_F(ScrollbarInputTest, APressBesideTheHandleSelectsTheBarAndPagesUntilRelease)
{
    Build(Rect(40, 300, 250, 20), Direction::LeftToRight);
    // the handle covers x 40..90 at value 0; the pointer is held at x 265, near the far end
    Run("press 265 310\n");
    EXPECT_EQ(Selected(), bar->Owner());
    EXPECT_EQ(bar->CurrentState(), SelectionState::Pressed);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_NEAR(bar->Value(), 1.0f, 1e-5f) << "paged to the end, where the handle is under the pointer";
    EXPECT_EQ(changes, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));

    Run("release\n");
    bar->SetValue(0.0f);
    changes.clear();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(changes.empty()) << "no pages after the release";
}

TEST_F(ScrollbarInputTest, TheHandleIsDraggedFromTheFirstMovement)
{
    Build(Rect(40, 300, 250, 20), Direction::LeftToRight);
    Run("press 60 310\nwait 1\nmove 63 310\nwait 1\n");
    EXPECT_NEAR(bar->Value(), 3.0f / 200.0f, 1e-5f) << "3 px of the 200 the handle can travel";
    Run("move 160 310\nwait 1\nrelease\n");
    EXPECT_NEAR(bar->Value(), 100.0f / 200.0f, 1e-5f);
}

TEST_F(ScrollbarInputTest, KeysAlongTheBarMoveTheValueUnlessANeighbourLiesThatWay)
{
    enum class Neighbour { None, Right, Above };
    struct Case {
        const char* what;
        Direction direction;
        int steps;
        NavigationMode navigation;
        Neighbour neighbour;
        bool named; // the neighbour named for explicit navigation
        std::string key;
        float value;      // after the key, from 0.5
        bool barSelected; // or the neighbour
    };
    const Case cases[] = {
        {"right on a bar going right", Direction::LeftToRight, 0, NavigationMode::Automatic, Neighbour::None, false,
         "right", 0.6f, true},
        {"right with automatic navigation and a button to the right", Direction::LeftToRight, 0,
         NavigationMode::Automatic, Neighbour::Right, false, "right", 0.6f, true},
        {"left on a bar going left, 11 steps", Direction::RightToLeft, 11, NavigationMode::Automatic, Neighbour::None,
         false, "left", 0.6f, true},
        {"right on a bar going left, 11 steps", Direction::RightToLeft, 11, NavigationMode::Automatic, Neighbour::None,
         false, "right", 0.4f, true},
        {"up on a vertical bar", Direction::BottomToTop, 5, NavigationMode::Automatic, Neighbour::None, false, "up",
         0.75f, true},
        {"down on a bar going down", Direction::TopToBottom, 0, NavigationMode::Automatic, Neighbour::None, false,
         "down", 0.6f, true},
        {"up on a horizontal bar with a button above", Direction::LeftToRight, 0, NavigationMode::Automatic,
         Neighbour::Above, false, "up", 0.5f, false},
        {"right with the button to the right named", Direction::LeftToRight, 0, NavigationMode::Explicit,
         Neighbour::Right, true, "right", 0.5f, false},
        {"right with explicit navigation and no neighbour named", Direction::LeftToRight, 0, NavigationMode::Explicit,
         Neighbour::Right, false, "right", 0.6f, true},
        {"right without navigation", Direction::LeftToRight, 0, NavigationMode::None, Neighbour::Right, false, "right",
         0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool vertical = c.direction == Direction::BottomToTop || c.direction == Direction::TopToBottom;
        Build(vertical ? Rect(100, 200, 20, 250) : Rect(40, 300, 250, 20), c.direction, c.steps);
        bar->SetNavigation(c.navigation);
        Button* neighbour = nullptr;
        if (c.neighbour == Neighbour::Right) neighbour = MakeControl<Button>("right", Rect(300, 300, 40, 20));
        if (c.neighbour == Neighbour::Above) neighbour = MakeControl<Button>("above", Rect(40, 400, 250, 20));
        if (c.named) bar->SetSelectOnRight(neighbour);
        bar->SetValue(0.5f);
        bar->Select();
        Run("key " + c.key + "\n");
        EXPECT_NEAR(bar->Value(), c.value, 1e-5f);
        EXPECT_EQ(Selected(), c.barSelected ? bar->Owner() : neighbour->Owner());
        Engine::DestroyImmediate(bar->Owner());
        if (neighbour) Engine::DestroyImmediate(neighbour->Owner());
    }

    // a bar that cannot be used leaves the keys to navigation
    Build(Rect(40, 300, 250, 20), Direction::LeftToRight);
    bar->SetValue(0.5f);
    bar->SetInteractable(false);
    MoveEvent e(events);
    e.moveDir = Engine::MoveDirection::Right;
    bar->OnMove(e);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
}

TEST_F(ScrollbarInputTest, AFlungListCarriesOnAndItsBarFollows)
{
    // a 200 x 300 list at (40, 100) over content 3000 high, with a bar on its right
    UIRectangle* viewRect = Place("list", Rect(40, 100, 200, 300));
    UIRectangle* content = MakeRect("content", viewRect);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 3000});
    content->SetAnchoredPosition({0, 0});
    auto* view = viewRect->Owner()->AttachComponent<Engine::UI::ScrollView>();
    view->SetContent(content);
    view->SetHorizontal(false);
    Build(Rect(250, 100, 20, 300), Direction::BottomToTop);
    view->SetVerticalScrollbar(bar);
    Frame();
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);

    // 20 px up a frame for 10 frames at 60 a second: 1200 px/s when let go
    std::string script = "press 140 150\nwait 1\n";
    for (int y = 170; y <= 350; y += 20) script += "move 140 " + std::to_string(y) + "\nwait 1\n";
    Run(script);
    EXPECT_NEAR(content->AnchoredPosition().y, 180.0f, 1e-3f) << "the list follows from where the drag began";
    // a running average of the last frames' 1200 px/s, less for the still frame at the end
    EXPECT_GT(view->Velocity().y, 750.0f);
    Run("release\n");
    const float released = content->AnchoredPosition().y;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(content->AnchoredPosition().y, released + 200.0f) << "the list carried on";
    EXPECT_NEAR(bar->Value(), 1.0f - content->AnchoredPosition().y / 2700.0f, 1e-4f);

    // the bar moves the list: pressed beside the handle (well below it) it pages downwards
    view->StopMovement();
    Run("press 260 105\nwait 1\nrelease\n");
    EXPECT_LT(bar->Value(), 0.8f);
    EXPECT_NEAR(content->AnchoredPosition().y, (1.0f - bar->Value()) * 2700.0f, 0.05f);
}
