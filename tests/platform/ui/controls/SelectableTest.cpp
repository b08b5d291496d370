// The selectable base: the state it shows as the pointer and the selection move (the tint on its
// image, times the image's own colour), the selection taken before any click, and where the
// direction keys lead in each navigation mode.
#include "ControlsFixture.h"

#include "platform/ui/controls/Button.h"

#include <functional>

using namespace ControlsTest;
using Engine::UI::Button;

// Plays scripted pointer and key input against buttons, then checks the state, image colour,
// selection or click reports that result. A script is loaded into the fixture's input and has
// effect only once RunScript plays it. The tint test runs its steps on one button, each starting
// where the last one ended, so their order matters. The navigation test instead restores its four
// buttons before each case, so its cases stand alone.
class SelectableTest : public ControlsLoopTest {};

TEST_F(SelectableTest, TheTintFollowsThePointerAndTheSelection)
{
    auto* button = MakeControl<Button>("button", Rect(0, 0, 100, 100));
    TintColors colors;
    colors.normal = {1, 1, 1, 1};
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    colors.selected = {0.7f, 0.7f, 0.7f, 1};
    colors.disabled = {0.3f, 0.3f, 0.3f, 0.5f};
    // Its channels differ and it isn't white, so a tint that replaced the image's colour instead
    // of multiplying it would show. Pressed, for example, must give (0.5, 0.25, 0.125, 1).
    const Color own{1, 0.5f, 0.25f, 1};
    ImageOf(button)->SetColor(own);
    button->SetColors(colors);

    struct Step {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        Color tint;
    };
    // Returns a closure, so nothing plays while the table is being built; the input runs when the
    // loop calls act. Only the pointer to the text is kept, which suits string literals.
    auto script = [this](const char* text) {
        return [this, text] {
            input->Load(text);
            RunScript();
        };
    };
    // The press is held from the third step until "let go over it", which is why moving back over
    // the button shows Pressed and not Highlighted. After the release the button is still
    // selected, but Highlighted wins while the pointer is over it.
    const Step steps[] = {
        {"at rest", [] {}, SelectionState::Normal, colors.normal},
        {"the pointer over it", script("move 50 50\n"), SelectionState::Highlighted, colors.highlighted},
        {"pressed, which selects it", script("press 50 50\n"), SelectionState::Pressed, colors.pressed},
        {"held, the pointer off it", script("move 300 300\n"), SelectionState::Selected, colors.selected},
        {"held, the pointer back", script("move 50 50\n"), SelectionState::Pressed, colors.pressed},
        {"let go over it", script("release\n"), SelectionState::Highlighted, colors.highlighted},
        {"the pointer away", script("move 300 300\n"), SelectionState::Selected, colors.selected},
        {"a press on nothing takes the selection away", script("press 300 300\nrelease\n"), SelectionState::Normal,
         colors.normal},
        {"not interactable", [&] { button->SetInteractable(false); }, SelectionState::Disabled, colors.disabled},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(button->CurrentState(), step.state);
        // Compared with the untinted colour each time, so tints that piled up from step to step
        // would fail.
        EXPECT_EQ(ImageOf(button)->GetColor(), own * step.tint);
    }

    // a colour set on the image by someone else is its own colour from then on
    const Color green{0, 1, 0, 1};
    ImageOf(button)->SetColor(green);
    // The pointer was left at 300 300 and the selection was cleared, so the button returns to
    // Normal.
    button->SetInteractable(true);
    EXPECT_EQ(ImageOf(button)->GetColor(), green * colors.normal);
    input->Load("move 50 50\n");
    RunScript();
    EXPECT_EQ(ImageOf(button)->GetColor(), green * colors.highlighted);

    // disabled, it shows its own colour in the normal tint again, not the pressed one
    input->Load("press 50 50\n");
    // The press isn't released, so the button is both pressed and selected when it is disabled.
    RunScript();
    button->SetEnabled(false);
    EXPECT_EQ(ImageOf(button)->GetColor(), green * colors.normal);
    EXPECT_EQ(Selected(), nullptr) << "a disabled control holds no selection";
}

TEST_F(SelectableTest, APressSelectsTheControlBeforeItsClickListenersRun)
{
    auto* first = MakeControl<Button>("first", Rect(0, 0, 100, 100));
    auto* second = MakeControl<Button>("second", Rect(200, 0, 100, 100));
    std::vector<std::string> seen;
    for (Button* button : {first, second})
        button->Clicked().AddListener(Engine::Callback<void()>::FromCallable([this, button, &seen] {
            // Reads the selection inside the click listener, so the recorded text shows what was
            // selected at that moment. The second click would report "first" if selecting came
            // after clicking.
            seen.push_back(button->Owner()->Name() +
                           " clicked, selected: " + (Selected() ? Selected()->Name() : std::string("none")));
        }));

    input->Load("press 50 50\nrelease\nwait 1\npress 250 50\nrelease\n");
    RunScript();
    EXPECT_EQ(seen, (std::vector<std::string>{"first clicked, selected: first", "second clicked, selected: second"}));

    // one that is not interactable is neither selected nor clicked, nor is one clicked with the
    // right button selected
    seen.clear();
    // The second button is still selected from the script above, so the null selection expected
    // below also shows that the right-button press didn't select it again.
    first->SetInteractable(false);
    input->Load("press 50 50\nrelease\nwait 1\npress 250 50 right\nrelease\n");
    RunScript();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Selected(), nullptr) << "the press on the first one took the second's selection away";
}

TEST_F(SelectableTest, TheDirectionKeysLeadToTheNeighbourOfTheNavigationMode)
{
    // a row a, b, c and one above b, a little to the right: d
    auto* a = MakeControl<Button>("a", Rect(0, 0, 80, 80));
    auto* b = MakeControl<Button>("b", Rect(100, 0, 80, 80));
    auto* c = MakeControl<Button>("c", Rect(200, 0, 80, 80));
    auto* d = MakeControl<Button>("d", Rect(120, 150, 80, 80));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Selectable* from;
        const char* key;
        Selectable* to; // null: the selection stays
    };
    const Case cases[] = {
        {"right to the nearest ahead", [] {}, a, "right", b},
        {"left back", [] {}, b, "left", a},
        {"up to the one above, though it is off to the side", [] {}, b, "up", d},
        {"down from it to the nearest below", [] {}, d, "down", b},
        {"nothing further right", [] {}, c, "right", nullptr},
        {"one that is not interactable is passed over", [&] { b->SetInteractable(false); }, a, "right", c},
        {"so is one out of the navigation", [&] { b->SetNavigation(NavigationMode::None); }, a, "right", c},
        {"sideways distance counts double: the far one in line wins over the near one aside",
         [&] {
             // With b out of the way, d's origin is (60, 100) from a's, about 117 away, against
             // 200 for c. Plain distance would therefore pick d.
             b->SetInteractable(false);
             d->GetTransform()->SetPosition({60, 100, 0});
         },
         a, "right", c},
        {"a control out of the navigation goes nowhere", [&] { a->SetNavigation(NavigationMode::None); }, a, "right",
         nullptr},
        {"explicit: the neighbour named that way, wherever it is",
         [&] {
             a->SetNavigation(NavigationMode::Explicit);
             a->SetSelectOnRight(d);
         },
         a, "right", d},
        {"explicit: no neighbour named that way goes nowhere",
         [&] {
             a->SetNavigation(NavigationMode::Explicit);
             // d also lies above a, so reaching it with the up key would mean the position was
             // used instead of the named neighbours.
             a->SetSelectOnRight(d);
         },
         a, "up", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        for (Button* button : {a, b, c, d}) {
            button->SetInteractable(true);
            button->SetNavigation(NavigationMode::Automatic);
        }
        // The explicit neighbour and d's position are changed by some cases, so they are put back
        // along with the flags and modes.
        a->SetSelectOnRight(nullptr);
        d->GetTransform()->SetPosition({120, 150, 0});
        test.arrange();
        events->SetSelectedObject(test.from->Owner());
        input->Load(std::string("key ") + test.key + "\n");
        RunScript();
        // With a null target the selection must still be on the control the key started from:
        // right from c expects c.
        EXPECT_EQ(Selected(), (test.to ? test.to : test.from)->Owner());
    }
}
