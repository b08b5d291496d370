// The number tween: clamped factors and the shown texts, which targets it finds and writes, a
// delayed roll at 60 frames a second, the roll with its one callback, and the static begin.
#include "UITweenFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/graphics/TextMesh.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/tweens/TweenNumber.h"

#include <cstdlib>
#include <string>
#include <vector>

using Engine::SceneObject;

namespace {

class TweenNumberTest : public UITweenTest::UITweenTest {
protected:
    SceneObject* label = Engine::UI::UIRectangle::CreateObject("score");
    Engine::UI::Text* text = label->AttachComponent<Engine::UI::Text>();
    TweenNumber* tween = label->AttachComponent<TweenNumber>();
};

TEST_F(TweenNumberTest, FactorsAreClampedAndShownAsWholeNumbers)
{
    struct Case {
        float factor;
        const char* shown;
    } cases[] = {{-0.5f, "1"}, {0.0f, "1"}, {0.5f, "50"}, {0.999f, "99"}, {1.0f, "100"}, {1.2f, "100"}};
    for (const Case& c : cases) {
        ApplyFactor(*tween, c.factor);
        EXPECT_EQ(text->GetText(), c.shown) << "factor " << c.factor;
    }

    struct Format {
        const char* format;
        float value;
        const char* shown;
    } formats[] = {
        {"{0}", 99.9f, "99"},             // the whole part
        {"{0}%", 50.4f, "50%"},           // text around the number
        {"x{0} / {0}", 7.5f, "x7 / 7"},   // every place it stands
        {"{0}", -2.7f, "-2"},             // toward zero
        {"{0}", 3e9f, "2147483647"},      // past the range: its end
        {"no number", 5.0f, "no number"}, // nowhere to put it
    };
    for (const Format& f : formats) {
        tween->sFormat = f.format;
        tween->SetValue(f.value);
        EXPECT_EQ(text->GetText(), f.shown) << f.format << " at " << f.value;
        EXPECT_EQ(tween->Value(), f.value) << "the value is the number, not the shown text";
    }
}

// A text is taken first, else a text mesh; a slider whenever no text mesh was taken, so a text
// and a slider are both written. A slider takes the number as it is, a text its whole part.
TEST_F(TweenNumberTest, TargetsFoundOnFirstUse)
{
    struct Case {
        const char* name;
        bool text, textMesh, slider;
        const char* textShown;
        const char* meshShown;
        float sliderValue;
    } cases[] = {
        {"text and slider", true, false, true, "42", "", 42.4f},
        {"text and text mesh", true, true, false, "42", "", 0.0f},
        {"text mesh and slider", false, true, true, "", "42", 0.0f},
        {"slider alone", false, false, true, "", "", 42.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = Engine::UI::UIRectangle::CreateObject(c.name);
        auto* plain = c.text ? object->AttachComponent<Engine::UI::Text>() : nullptr;
        auto* mesh = c.textMesh ? object->AttachComponent<Engine::UI::TextMesh>() : nullptr;
        auto* slider = c.slider ? object->AttachComponent<Engine::UI::Slider>() : nullptr;
        if (slider) slider->SetMaxValue(100.0f);
        auto* number = object->AttachComponent<TweenNumber>();
        number->SetValue(42.4f);
        if (plain) {
            EXPECT_EQ(plain->GetText(), c.textShown);
        }
        if (mesh) {
            EXPECT_EQ(mesh->GetText(), c.meshShown);
        }
        if (slider) {
            EXPECT_FLOAT_EQ(slider->Value(), c.sliderValue);
        }
        EXPECT_FLOAT_EQ(number->Value(), 42.4f);
    }

    // a slider alone reads its own value, moved by anyone
    SceneObject* bar = Engine::UI::UIRectangle::CreateObject("bar");
    auto* slider = bar->AttachComponent<Engine::UI::Slider>();
    auto* onBar = bar->AttachComponent<TweenNumber>();
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(onBar->Value(), 0.25f);

    SceneObject* empty = SceneObject::Create("empty");
    auto* none = empty->AttachComponent<TweenNumber>();
    none->SetValue(5.0f);
    EXPECT_EQ(none->Value(), 0.0f);
}

// 1 to 100 over 1 s after a 0.5 s delay, at 60 frames a second: the start until 0.5 s, half way
// at 1 s, the end with one finish at 1.5 s; every shown text a whole number, never going back.
TEST_F(TweenNumberTest, DelayedRollLandsOnItsFrames)
{
    tween->startDelay = 0.5f;
    tween->SetValue(1.0f);
    int finishes = 0;
    tween->AddOnFinished([&] { ++finishes; });
    tween->ResetToBeginning();
    tween->PlayForward();
    long last = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        const std::string shown = text->GetText();
        char* end = nullptr;
        long number = std::strtol(shown.c_str(), &end, 10);
        ASSERT_TRUE(!shown.empty() && *end == '\0') << "frame " << frame << ": " << shown;
        ASSERT_GE(number, last) << "frame " << frame;
        last = number;
        if (frame <= 30) {
            ASSERT_EQ(shown, "1") << "frame " << frame;
        }
        if (frame == 60) {
            EXPECT_EQ(shown, "50"); // 1 + 0.5 * 99
        }
        ASSERT_EQ(tween->IsFinished(), frame >= 90) << "frame " << frame;
        ASSERT_EQ(finishes, frame >= 90 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(text->GetText(), "100");
    EXPECT_FALSE(tween->IsEnabled());
}

// A roll shows its start at once, calls its callback once when it ends (and not again at the
// end of a later roll), and restarts a scale tween on the same object.
TEST_F(TweenNumberTest, RollCallsItsCallbackOnceAndRestartsTheScaleTween)
{
    auto* pop = label->AttachComponent<Engine::ScaleTween>();
    pop->from = {1, 1, 1};
    pop->to = {2, 2, 2};
    pop->duration = 0.5f;
    pop->SetEnabled(false);
    tween->duration = 0.5f;

    std::vector<std::string> heard;
    tween->DoRollNumber(10.0f, 20.0f, [&] { heard.push_back("first roll"); });
    EXPECT_EQ(text->GetText(), "10");
    EXPECT_TRUE(pop->IsEnabled()) << "the scale tween restarted with the roll";
    Frames(15);
    EXPECT_EQ(text->GetText(), "15");
    EXPECT_NEAR(label->GetTransform()->LocalScale().x, 1.5f, 1e-5f);
    Frames(15);
    EXPECT_EQ(text->GetText(), "20");
    EXPECT_EQ(heard, (std::vector<std::string>{"first roll"}));
    Frames(30);
    EXPECT_EQ(heard.size(), 1u) << "a finished roll calls nothing more";

    tween->DoRollNumber(20.0f, 0.0f, [&] { heard.push_back("second roll"); });
    Frames(30);
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_EQ(heard, (std::vector<std::string>{"first roll", "second roll"}));

    // SetOnComplete replaces every callback, also one that a roll added
    tween->DoRollNumber(0.0f, 5.0f, [&] { heard.push_back("third roll"); });
    tween->SetOnComplete([&] { heard.push_back("complete"); });
    Frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"first roll", "second roll", "complete"}));
}

TEST_F(TweenNumberTest, BeginRunsFromTheShownNumber)
{
    tween->SetValue(30.0f);
    TweenNumber* begun = TweenNumber::Begin(label, 1.0f, 50.0f);
    EXPECT_EQ(begun, tween);
    EXPECT_EQ(begun->from, 30.0f);
    Frames(30);
    EXPECT_EQ(text->GetText(), "40");

    TweenNumber* now = TweenNumber::Begin(label, 0.0f, 7.0f);
    EXPECT_EQ(text->GetText(), "7");
    EXPECT_TRUE(now->IsFinished());
    EXPECT_FALSE(now->IsEnabled());
    Frames(30);
    EXPECT_EQ(text->GetText(), "7");
    EXPECT_EQ(TweenNumber::Begin(nullptr, 1.0f, 1.0f), nullptr);
}

} // namespace
