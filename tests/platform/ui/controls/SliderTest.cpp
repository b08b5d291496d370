// The slider: its value from a press and a drag along the bar in each direction (a press on the
// handle keeps where it was taken), from the direction keys, within its range and in whole
// numbers; the fill and handle anchors that show it.
#include "ControlsFixture.h"

#include "platform/ui/controls/Slider.h"

using namespace ControlsTest;
using Engine::UI::Slider;

class SliderTest : public ControlsLoopTest {
protected:
    Slider* slider = nullptr;
    UIRectangle* fill = nullptr;
    UIRectangle* handle = nullptr;
    std::vector<float> changes;

    // A slider over the area, its fill and its handle (20 x 20) in areas that span it.
    void Build(Rect area, Slider::Direction direction)
    {
        slider = MakeControl<Slider>("slider", area);
        UIRectangle* fillArea = Span("fill area", slider->Rectangle());
        fill = Span("fill", fillArea);
        fill->Owner()->AttachComponent<Image>()->SetRaycastTarget(false);
        UIRectangle* handleArea = Span("handle area", slider->Rectangle());
        handle = MakeRect("handle", handleArea);
        handle->SetSizeDelta({20, 20});
        handle->Owner()->AttachComponent<Image>();
        slider->SetDirection(direction);
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->ValueChanged().AddListener(
            Engine::Callback<void(float)>::FromCallable([this](float value) { changes.push_back(value); }));
    }
    // A rectangle that covers its parent.
    UIRectangle* Span(const std::string& name, UIRectangle* parent)
    {
        UIRectangle* rect = MakeRect(name, parent);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }
    void Run(const std::string& script)
    {
        input->Load(script);
        RunScript();
    }
};

TEST_F(SliderTest, APressAndADragSetTheValueAlongTheBar)
{
    struct Case {
        const char* what;
        Slider::Direction direction;
        Rect area;
        std::string press, drag; // screen points
        float pressed, dragged;  // the value after each
    };
    // the bar spans x 50..250 (or y 100..300); the value starts at 0, where the handle sits at the
    // bar's start (the other end for the reversed directions)
    const Case cases[] = {
        {"left to right", Slider::Direction::LeftToRight, Rect(50, 100, 200, 40), "100 120", "200 120", 0.25f, 0.75f},
        {"right to left", Slider::Direction::RightToLeft, Rect(50, 100, 200, 40), "100 120", "200 120", 0.75f, 0.25f},
        {"bottom to top", Slider::Direction::BottomToTop, Rect(50, 100, 40, 200), "70 150", "70 250", 0.25f, 0.75f},
        {"top to bottom", Slider::Direction::TopToBottom, Rect(50, 100, 40, 200), "70 150", "70 250", 0.75f, 0.25f},
        {"dragged past the end", Slider::Direction::LeftToRight, Rect(50, 100, 200, 40), "100 120", "400 500", 0.25f,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changes.clear();
        Build(c.area, c.direction);
        Run("press " + c.press + "\n");
        EXPECT_NEAR(slider->Value(), c.pressed, 1e-5f) << "the press moves the value under the pointer";
        EXPECT_EQ(Selected(), slider->Owner());
        Run("move " + c.drag + "\nwait 1\nrelease\n");
        EXPECT_NEAR(slider->Value(), c.dragged, 1e-5f) << "the first movement drags, without a threshold";
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_NEAR(changes.back(), c.dragged, 1e-5f);
        Engine::DestroyImmediate(slider->Owner());
    }
}

TEST_F(SliderTest, ThePressOnTheHandleKeepsThePointWhereItWasTaken)
{
    Build(Rect(50, 100, 200, 40), Slider::Direction::LeftToRight);
    slider->SetValue(0.5f);
    Engine::UI::RebuildRegistry::ForceUpdate();
    // the handle's centre is at x 150; take it 6 px right of its centre
    Run("press 156 120\n");
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-5f) << "taking the handle does not move it";
    Run("move 176 120\nwait 1\nrelease\n");
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f) << "20 px of a 200 px bar";
}

TEST_F(SliderTest, TheRangeAndWholeNumbersHoldTheValueAndTheAnchorsShowIt)
{
    Build(Rect(50, 100, 200, 40), Slider::Direction::LeftToRight);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    EXPECT_EQ(slider->Value(), 10) << "the value moved into the new range";
    slider->SetValue(13.4f);
    EXPECT_NEAR(slider->NormalizedValue(), 0.34f, 1e-5f);
    ExpectNear(fill->AnchorMin(), {0, 0}, "fill from the start");
    ExpectNear(fill->AnchorMax(), {0.34f, 1}, "fill up to the value");
    ExpectNear(handle->AnchorMin(), {0.34f, 0}, "handle at the value");
    ExpectNear(handle->AnchorMax(), {0.34f, 1}, "handle at the value");

    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->Value(), 13);
    slider->SetValue(99);
    EXPECT_EQ(slider->Value(), 20);
    changes.clear();
    slider->SetValue(20);
    slider->SetValueWithoutNotify(15);
    EXPECT_TRUE(changes.empty()) << "no change and a change without notification raise nothing";
    // a press between whole numbers lands on the nearest
    Run("press 127 120\nrelease\n");
    EXPECT_EQ(slider->Value(), 14) << "38.5% of 10..20 rounds to 14";

    slider->SetDirection(Slider::Direction::RightToLeft);
    ExpectNear(fill->AnchorMin(), {0.6f, 0}, "a reversed fill grows from the far end");
    ExpectNear(fill->AnchorMax(), {1, 1}, "a reversed fill grows from the far end");
    ExpectNear(handle->AnchorMin(), {0.6f, 0}, "a reversed handle");
}

TEST_F(SliderTest, TheKeysAlongTheBarStepTheValueAndTheOthersNavigate)
{
    Build(Rect(50, 100, 200, 40), Slider::Direction::LeftToRight);
    auto* above = MakeControl<Selectable>("above", Rect(50, 300, 200, 40));
    events->SetSelectedObject(slider->Owner());
    struct Step {
        const char* key;
        float value;
        const char* selected;
    };
    auto walk = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.key);
            Run(std::string("key ") + step.key + "\n");
            EXPECT_NEAR(slider->Value(), step.value, 1e-5f);
            EXPECT_EQ(Selected()->Name(), step.selected);
        }
    };
    // a tenth of the range a key, held within it; up leaves for the control above
    walk({{"right", 0.1f, "slider"},
          {"right", 0.2f, "slider"},
          {"left", 0.1f, "slider"},
          {"left", 0.0f, "slider"},
          {"left", 0.0f, "slider"},
          {"up", 0.0f, "above"}});

    // reversed, whole numbers: right lowers by 1
    events->SetSelectedObject(slider->Owner());
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetMaxValue(5);
    slider->SetWholeNumbers(true);
    slider->SetValue(3);
    walk({{"right", 2, "slider"}, {"left", 3, "slider"}});

    // a neighbour named along the bar takes the key instead
    slider->SetNavigation(NavigationMode::Explicit);
    slider->SetSelectOnLeft(above);
    walk({{"right", 2, "slider"}, {"left", 2, "above"}});
}
