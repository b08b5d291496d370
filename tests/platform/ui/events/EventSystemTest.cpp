// The event system as a whole: its stage comes before the every-frame calls, switching it off
// ends what is under way and delivers nothing (nor, later, what came meanwhile), the wheel's
// sign, and the selection with the direction keys.
#include "EventsFixture.h"

using namespace EventsTest;

namespace {

// Writes "update" into the journal every frame.
class Updater : public Engine::Component {
    ENGINE_COMPONENT(Updater, "EventsTest.Updater")
public:
    Updater() = default;
    explicit Updater(Journal* journal) : journal_(journal) {}

protected:
    void OnUpdate() override
    {
        journal_->push_back(std::to_string(Engine::Time::FrameCount() - Recorder::frameOrigin) + " update");
    }

private:
    Journal* journal_ = nullptr;
};

} // namespace

class EventSystemTest : public EventsLoopTest {};

TEST_F(EventSystemTest, TheInputStageRunsBeforeTheEveryFrameCalls)
{
    UIRectangle* button = Place("button", Rect(0, 0, 100, 100));
    Record(button, "button");
    Frame(); // the updater's first frame has passed
    button->Owner()->AttachComponent<Updater>(&journal);
    Frame();
    journal.clear();
    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"1 button enter", "1 button down", "1 button potential-drag", "1 button up",
                                "1 button click", "1 update"}));
}

TEST_F(EventSystemTest, SwitchingTheEventSystemOffEndsWhatIsUnderWayAndDeliversNothing)
{
    UIRectangle* panel = Place("panel", Rect(0, 0, 200, 200));
    Record(panel, "panel");
    input->Load("press 50 50\nwait 1\nmove 100 50\n");
    RunScript();
    journal.clear();

    events->Owner()->SetActiveSelf(false);
    EXPECT_EQ(journal, (Journal{"2 panel up", "2 panel end-drag", "2 panel exit"}))
        << "the drag target hears that the drag ended, the pressed object that it was let go";

    journal.clear();
    input->Load("move 60 60\nwait 1\npress 60 60\nwait 1\nrelease\nwheel 0 1\nkey left\n");
    RunScript();
    Frame();
    EXPECT_TRUE(journal.empty()) << "nothing is delivered while the event system is off";

    // back on: what happened meanwhile was dropped, not saved up
    events->Owner()->SetActiveSelf(true);
    Frame();
    EXPECT_EQ(journal, (Journal{"5 panel enter"})) << "only the pointer's place counts again";
}

TEST_F(EventSystemTest, AReceiverThatSwitchesTheEventSystemOffStopsTheRestOfTheFrame)
{
    UIRectangle* panel = Place("panel", Rect(0, 0, 200, 200));
    Record(panel, "panel", [this](const std::string& event, PointerEvent&) {
        if (event == "down") events->SetEnabled(false);
    });
    Record(panel, "later");
    input->Load("press 50 50\nrelease\n");
    RunScript();
    // the second receiver on the object still gets the pointer down that was under way; then the
    // press ends (up, exit) and nothing more comes: no potential drag, no click
    EXPECT_EQ(journal, (Journal{"1 panel enter", "1 later enter", "1 panel down", "1 later down", "1 panel up",
                                "1 later up", "1 panel exit", "1 later exit"}));
    journal.clear();
    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, TheWheelTurnedTowardsTheUserGivesANegativeY)
{
    UIRectangle* list = Place("list", Rect(0, 0, 200, 400));
    Engine::Vector2 seen{99, 99};
    Record(list, "list", [&](const std::string& event, PointerEvent& e) {
        if (event == "scroll") seen = e.scrollDelta;
    });
    // the sources report a positive y for the wheel turned away from the user; towards the user
    // is negative, and the event keeps that sign, so that a scroll view moving its content by
    // (x, -y) moves it up and shows what lies below
    input->Load("move 100 100\nwait 1\nwheel 0 -2\n");
    RunScript();
    ExpectNear(seen, {0, -2}, "the wheel towards the user");
    input->Load("wheel 1.5 3\n");
    RunScript();
    ExpectNear(seen, {1.5f, 3}, "the wheel away from the user, and to the right");

    // the wheel goes where the mouse is: over nothing, no receiver hears it
    seen = {99, 99};
    input->Load("move 300 600\nwheel 0 -1\n");
    RunScript();
    ExpectNear(seen, {99, 99}, "a wheel over nothing");
}

TEST_F(EventSystemTest, TheSelectionGetsSelectDeselectAndTheDirectionKeys)
{
    UIRectangle* a = Place("a", Rect(0, 0, 100, 100));
    UIRectangle* b = Place("b", Rect(100, 0, 100, 100));
    Place("bare", Rect(200, 0, 100, 100)); // no receivers at all
    Record(a, "a");
    Record(b, "b");
    Recorder::frameOrigin = Engine::Time::FrameCount();

    events->SetSelectedObject(a->Owner());
    events->SetSelectedObject(a->Owner()); // already selected: nothing
    events->SetSelectedObject(b->Owner());
    EXPECT_EQ(journal, (Journal{"0 a select", "0 a deselect", "0 b select"}));
    EXPECT_EQ(events->SelectedObject(), b->Owner());

    journal.clear();
    input->Load("key left\nwait 1\nkey up\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"1 b move 0", "2 b move 1"})) << "keys go to the selected object only";

    // a press on something that takes no selection lets go of it; one inside the selected
    // object's own select receiver keeps it
    journal.clear();
    input->Load("press 150 50\nrelease\nwait 1\nmove 250 50\npress 250 50\nrelease\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"1 b enter", "1 b down", "1 b potential-drag", "1 b up", "1 b click", "2 b exit",
                                "2 b deselect"}));
    EXPECT_EQ(events->SelectedObject(), nullptr);
}
