// One pointer's events over frames: when a drag begins (at the threshold, or at the first move
// with the threshold off), one drag a frame, end drag at the drag target wherever the release
// is, a click only without a drag; enter and exit along the hierarchy; two fingers at once.
#include "EventsFixture.h"

#include <sstream>

using namespace EventsTest;

namespace {

// "press 100 100", then a move of 3 px right per frame up to x 130, then a release.
std::string PressMoveRelease()
{
    std::ostringstream script;
    script << "press 100 100\n";
    for (int x = 103; x <= 130; x += 3) script << "wait 1\nmove " << x << " 100\n";
    script << "wait 1\nrelease\n";
    return script.str();
}

// "<frame> panel drag" for each frame from first to last.
Journal Drags(int first, int last)
{
    Journal drags;
    for (int frame = first; frame <= last; ++frame) drags.push_back(std::to_string(frame) + " panel drag");
    return drags;
}

Journal Join(std::initializer_list<Journal> parts)
{
    Journal joined;
    for (const Journal& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace

class PointerEventsTest : public EventsLoopTest {};

TEST_F(PointerEventsTest, APressBecomesADragOrAClick)
{
    struct Case {
        const char* what;
        std::string script;
        bool thresholdOff; // switched off by the potential-drag receiver
        Journal expected;
    };
    const Journal pressed = {"1 panel enter", "1 panel down", "1 panel potential-drag"};
    const Case cases[] = {
        {"3 px a frame with the threshold at 10: the drag begins at 12 px, in frame 5", PressMoveRelease(), false,
         Join({pressed, {"5 panel begin-drag"}, Drags(5, 11), {"12 panel up", "12 panel end-drag"}})},
        {"with the threshold switched off the drag begins at the first move", PressMoveRelease(), true,
         Join({pressed, {"2 panel begin-drag"}, Drags(2, 11), {"12 panel up", "12 panel end-drag"}})},
        {"a press and a release without a move click once", "press 100 100\nwait 1\nrelease\n", false,
         Join({pressed, {"2 panel up", "2 panel click"}})},
        {"a press and a release in one frame click once", "press 100 100\nrelease\n", false,
         Join({pressed, {"1 panel up", "1 panel click"}})},
        {"a move short of the threshold still clicks", "press 100 100\nwait 1\nmove 106 106\nwait 1\nrelease\n", false,
         Join({pressed, {"3 panel up", "3 panel click"}})},
        {"several moves in one frame give one drag event",
         "press 100 100\nwait 1\nmove 115 100\nmove 120 100\nmove 125 100\nwait 1\nrelease\n", false,
         Join({pressed, {"2 panel begin-drag", "2 panel drag", "3 panel up", "3 panel end-drag"}})},
        {"a frame without movement gives no drag event",
         "press 100 100\nwait 1\nmove 120 100\nwait 3\nmove 125 100\nwait 1\nrelease\n", false,
         Join({pressed, {"2 panel begin-drag", "2 panel drag", "5 panel drag", "6 panel up", "6 panel end-drag"}})},
        {"a drag that leaves the panel ends at the panel when released outside, without a click",
         "press 100 100\nwait 1\nmove 300 400\nwait 1\nrelease\n", false,
         Join({pressed, {"2 panel exit", "2 panel begin-drag", "2 panel drag", "3 panel up", "3 panel end-drag"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        UIRectangle* panel = Place("panel", Rect(50, 50, 200, 100));
        Record(panel, "panel", [&](const std::string& event, PointerEvent& e) {
            if (event == "potential-drag" && c.thresholdOff) e.useDragThreshold = false;
        });
        input->Load(c.script);
        RunScript();
        Frame();
        EXPECT_EQ(journal, c.expected);
        Engine::DestroyImmediate(panel->Owner());
    }
}

TEST_F(PointerEventsTest, TheDragTargetAndThePressAreFixedWhereThePointerWentDown)
{
    // a draggable list with a button in it, and a button beside it
    UIRectangle* list = Place("list", Rect(0, 0, 200, 400));
    UIRectangle* row = Place("row", Rect(0, 300, 200, 100), list);
    UIRectangle* beside = Place("beside", Rect(250, 0, 100, 100));
    struct ClickOnly : Engine::Component,
                       Engine::UI::IPointerDownReceiver,
                       Engine::UI::IPointerUpReceiver,
                       Engine::UI::IClickReceiver {
        ENGINE_COMPONENT(ClickOnly, "EventsTest.ClickOnly")
    public:
        ClickOnly() = default;
        ClickOnly(Journal* j, std::string t) : journal(j), tag(std::move(t)) {}
        void OnPointerDown(PointerEvent&) override { journal->push_back(tag + " down"); }
        void OnPointerUp(PointerEvent&) override { journal->push_back(tag + " up"); }
        void OnPointerClick(PointerEvent&) override { journal->push_back(tag + " click"); }
        Journal* journal = nullptr;
        std::string tag;
    };
    struct DragOnly : Engine::Component,
                      Engine::UI::IBeginDragReceiver,
                      Engine::UI::IDragReceiver,
                      Engine::UI::IEndDragReceiver {
        ENGINE_COMPONENT(DragOnly, "EventsTest.DragOnly")
    public:
        DragOnly() = default;
        DragOnly(Journal* j, std::string t) : journal(j), tag(std::move(t)) {}
        void OnBeginDrag(PointerEvent&) override { journal->push_back(tag + " begin-drag"); }
        void OnDrag(PointerEvent&) override { journal->push_back(tag + " drag"); }
        void OnEndDrag(PointerEvent&) override { journal->push_back(tag + " end-drag"); }
        Journal* journal = nullptr;
        std::string tag;
    };
    list->Owner()->AttachComponent<DragOnly>(&journal, "list");
    row->Owner()->AttachComponent<ClickOnly>(&journal, "row");
    beside->Owner()->AttachComponent<ClickOnly>(&journal, "beside");

    // dragging the list from its row: the row lets go as the drag begins and never clicks
    input->Load("press 100 350\nwait 1\nmove 100 320\nwait 1\nmove 100 250\nwait 1\nrelease\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"row down", "list begin-drag", "row up", "list drag", "list drag", "list end-drag"}));

    // a press on the row released over the button beside it: no click anywhere, and the button
    // beside never hears of it
    journal.clear();
    events->SetDragThreshold(1000);
    input->Load("press 100 350\nwait 1\nmove 300 50\nwait 1\nrelease\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"row down", "row up"}));

    // back over the row before the release: the click counts
    journal.clear();
    input->Load("press 100 350\nwait 1\nmove 300 50\nwait 1\nmove 150 380\nwait 1\nrelease\n");
    RunScript();
    EXPECT_EQ(journal, (Journal{"row down", "row up", "row click"}));
}

TEST_F(PointerEventsTest, EnterAndExitFollowThePointerAlongTheHierarchy)
{
    UIRectangle* group = Place("group", Rect(0, 0, 200, 100));
    UIRectangle* left = Place("left", Rect(0, 0, 100, 100), group);
    UIRectangle* right = Place("right", Rect(100, 0, 100, 100), group);
    UIRectangle* apart = Place("apart", Rect(250, 0, 100, 100));
    for (auto [rect, tag] : {std::pair{group, "group"}, {left, "left"}, {right, "right"}, {apart, "apart"}})
        Record(rect, tag);

    // only enter and exit are of interest here
    auto crossings = [this] {
        Journal kept;
        for (const std::string& line : journal)
            if (line.ends_with("enter") || line.ends_with("exit")) kept.push_back(line);
        return kept;
    };
    input->Load("move 50 50\nwait 1\nmove 150 50\nwait 1\nmove 300 50\nwait 1\nmove 300 300\n");
    RunScript();
    EXPECT_EQ(crossings(), (Journal{"1 left enter", "1 group enter", // the hit first, then upwards
                                    "2 left exit", "2 right enter",  // the group stays entered
                                    "3 right exit", "3 group exit", "3 apart enter", "4 apart exit"}));

    // an object destroyed while hovered gets nothing more, and the pointer moves on cleanly
    journal.clear();
    input->Load("move 50 50\n");
    RunScript();
    Engine::DestroyImmediate(left->Owner());
    input->Load("move 150 50\n");
    RunScript();
    EXPECT_EQ(crossings(), (Journal{"1 left enter", "1 group enter", "1 right enter"}));
}

TEST_F(PointerEventsTest, TwoFingersDragTwoPanelsEachWithItsOwnEvents)
{
    UIRectangle* a = Place("a", Rect(0, 0, 150, 300));
    UIRectangle* b = Place("b", Rect(200, 0, 150, 300));
    Record(a, "a");
    Record(b, "b");
    input->Press({50, 100}, PointerButton::Left, 0);
    input->Press({250, 100}, PointerButton::Left, 1);
    input->Wait(1);
    input->MoveTo({50, 130}, 0);
    input->MoveTo({250, 70}, 1);
    input->Wait(1);
    input->MoveTo({50, 160}, 0);
    input->Release(1);
    input->Wait(1);
    input->Release(0);
    RunScript();
    Frame();
    // the fingers' events do not mix: each finger's in order
    auto of = [this](const std::string& tag) {
        Journal mine;
        for (const std::string& line : journal)
            if (line.find(" " + tag + " ") != std::string::npos) mine.push_back(line);
        return mine;
    };
    EXPECT_EQ(of("a"), (Journal{"1 a enter", "1 a down", "1 a potential-drag", "2 a begin-drag", "2 a drag", "3 a drag",
                                "4 a up", "4 a end-drag", "4 a exit"}));
    EXPECT_EQ(of("b"), (Journal{"1 b enter", "1 b down", "1 b potential-drag", "2 b begin-drag", "2 b drag", "3 b up",
                                "3 b end-drag", "3 b exit"}));
}

TEST_F(PointerEventsTest, PressesOfOneObjectInQuickSuccessionCountAsOneMultipleClick)
{
    UIRectangle* a = Place("a", Rect(0, 0, 100, 100));
    UIRectangle* b = Place("b", Rect(200, 0, 100, 100));
    std::vector<int> counts;
    auto count = [&](const std::string& event, PointerEvent& e) {
        if (event == "click") counts.push_back(e.clickCount);
    };
    Record(a, "a", count);
    Record(b, "b", count);
    // at 60 frames a second: 6 frames apart is 0.1 s, 30 frames 0.5 s
    input->Load("press 50 50\nrelease\nwait 6\npress 50 50\nrelease\nwait 6\npress 50 50\nrelease\n"
                "wait 30\npress 50 50\nrelease\nwait 6\npress 250 50\nrelease\nwait 6\npress 50 50\nrelease\n");
    RunScript();
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1, 1})) << "a pause, or another object between, starts again";
}
