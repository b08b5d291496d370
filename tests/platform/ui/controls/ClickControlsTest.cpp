// The controls that clicks drive: the button's click event and its identity listeners, the toggle
// with its mark and value-changed event, and the click listener's list with the clicked object
// first.
#include "ControlsFixture.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ClickListener.h"
#include "platform/ui/controls/Toggle.h"

using namespace ControlsTest;
using Engine::UI::Button;
using Engine::UI::ClickArguments;
using Engine::UI::ClickListener;
using Engine::UI::Toggle;

namespace {

// A listener object whose method counts clicks, so that it can be removed by naming it again.
struct Counter {
    // Read directly by the test after each script.
    int clicks = 0;
    void Count() { ++clicks; }
};

} // namespace

// Adds nothing to the controls scene; it only gives these tests a suite name of their own.
class ClickControlsTest : public ControlsLoopTest {};

TEST_F(ClickControlsTest, AButtonRaisesItsClickEventOncePerPrimaryClick)
{
    auto* button = MakeControl<Button>("button", Rect(0, 0, 100, 100));
    Counter counter;
    // The listener is the pair of object and method, which is what lets an equal pair remove it
    // later. The counter is a local, so it has to outlive the clicks.
    button->Clicked().AddListener({&counter, &Counter::Count});

    // Three clicks: a left one, a right one, and a left one whose pointer moves from (50, 50) to
    // (60, 60) while held. The last stays inside the 100 x 100 button and still counts, hence two.
    input->Load("press 50 50\nrelease\nwait 1\npress 50 50 right\nrelease\nwait 1\npress 50 50\nwait 1\n"
                "move 60 60\nwait 1\nrelease\n");
    RunScript();
    EXPECT_EQ(counter.clicks, 2) << "the left clicks count, the right one does not";

    button->Clicked().RemoveListener({&counter, &Counter::Count});
    // Had the listener stayed, this left click would have raised the count to 3.
    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_EQ(counter.clicks, 2) << "a listener named again is removed";
}

TEST_F(ClickControlsTest, AToggleTurnsOverOnEachClickAndShowsItsMark)
{
    auto* toggle = MakeControl<Toggle>("toggle", Rect(0, 0, 100, 100));
    UIRectangle* tick = MakeRect("tick", toggle->Rectangle());
    auto* mark = tick->Owner()->AttachComponent<Image>();
    // Takes the mark out of pointer hits, so that clicks reach the toggle's own image whether or
    // not the mark is showing.
    mark->SetRaycastTarget(false);
    // From here on the toggle drives the mark's enabled state, and it applies the current value at
    // once: the toggle is off, so the mark is hidden before any click.
    toggle->SetMark(mark);
    std::vector<bool> changes;
    toggle->ValueChanged().AddListener(
        Engine::Callback<void(bool)>::FromCallable([&](bool on) { changes.push_back(on); }));
    EXPECT_FALSE(mark->IsEnabled()) << "off: the mark is hidden";

    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->IsEnabled());
    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark->IsEnabled());
    // The event carries the new value, so one click on and one click off arrive as true, then
    // false.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Changes the value and the mark but leaves the list of changes at two entries.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true); // no change: no event
    EXPECT_TRUE(mark->IsEnabled());
    EXPECT_EQ(changes.size(), 2u) << "neither a change without notification nor no change raises the event";
    // The toggle is on at this point, so a click that got through would turn it off.
    toggle->SetInteractable(false);
    input->Load("press 50 50\nrelease\n");
    RunScript();
    EXPECT_TRUE(toggle->IsOn()) << "a toggle that is not interactable stays as it is";
}

TEST_F(ClickControlsTest, AClickListenerHandsTheClickedObjectFirstThenItsExtraArguments)
{
    // The mask covers the whole screen and the other object lies over its corner, so a click
    // inside that 100 x 100 area goes to the other object alone.
    UIRectangle* mask = Place("mask", Rect(0, 0, ScreenWidth, ScreenHeight));
    UIRectangle* other = Place("other", Rect(0, 0, 100, 100));
    std::vector<std::string> seen;
    // Both listeners share this callback, so the object at the front of the list tells them apart.
    // The extras start at index 1 and must be ints, as any_cast throws on another type.
    auto note = ClickListener::ClickCallback::FromCallable([&](const ClickArguments& list) {
        std::string line = ClickListener::ClickedObject(list) ? ClickListener::ClickedObject(list)->Name() : "none";
        for (std::size_t i = 1; i < list.size(); ++i) line += " " + std::to_string(std::any_cast<int>(list[i]));
        seen.push_back(line);
    });
    ClickListener* listener = ClickListener::Get(mask->Owner());
    EXPECT_EQ(ClickListener::Get(mask->Owner()), listener) << "the object keeps one listener";
    listener->SetOnClick(note);
    listener->SetExtraArguments(ClickArguments{3, 4});
    ClickListener::Get(other->Owner())->SetOnClick(note);

    // The first click lands on the mask, giving its name and the extras 3 and 4. The second hits
    // the other object, which has no extras, and the right click on the mask adds no entry.
    input->Load("press 200 300\nrelease\nwait 1\npress 50 50\nrelease\nwait 1\npress 200 300 right\nrelease\n");
    RunScript();
    EXPECT_EQ(seen, (std::vector<std::string>{"mask 3 4", "other"}));
    // An empty list yields null, so the lookup can be called without checking the size first.
    EXPECT_EQ(ClickListener::ClickedObject({}), nullptr);
}
