// The number tween: its targets, the shown text, the roll.
#include "ui/tweens/TweenNumber.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/graphics/TextMesh.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Turns the tween factor into a number and shows it on the targets found by FindTargets. SetValue
// formats it for a text or text mesh, passes it unformatted to a slider, and keeps it in
// mCurValue, from which Value answers for text targets. DoRollNumber and Begin set the two ends
// before playback starts.
ENGINE_REGISTER_COMPONENT("Stagehand", TweenNumber);

namespace {
// The number truncated toward zero; a cast of NaN or of a float past the int range is undefined.
int32_t WholeNumber(float number)
{
    if (std::isnan(number)) return 0;
    // The float 2147483648 is one past the largest int32_t, so it must be caught before the cast.
    if (number >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}
} // namespace

TweenNumber::TweenNumber(const TweenNumber& other)
    : Tweener(other), from(other.from), to(other.to), sFormat(other.sFormat)
{
}

// Copies the stretch before each placeholder, then the number, and goes on behind the placeholder,
// so inserted digits are not searched again. For "Lv {0}/{0}" and 7.9 it finds 3 and 7 and gives
// "Lv 7/7"; a format without a placeholder comes back unchanged.
std::string TweenNumber::FormatWhole(const std::string& format, float number)
{
    static const std::string placeholder = "{0}";
    const std::string whole = std::to_string(WholeNumber(number));
    std::string shown;
    shown.reserve(format.size() + whole.size());
    size_t at = 0;
    for (size_t found; (found = format.find(placeholder, at)) != std::string::npos; at = found + placeholder.size())
        shown.append(format, at, found - at).append(whole);
    shown.append(format, at, std::string::npos);
    return shown;
}

void TweenNumber::FindTargets()
{
    if (mCached || !Owner()) return;
    mCached = true;
    mSr = Owner()->FindComponent<Engine::UI::Text>();
    // A text rules out the text mesh, which leaves mTmpTxt empty, so the next line still looks for
    // a slider beside the text.
    if (!mSr) mTmpTxt = Owner()->FindComponent<Engine::UI::TextMesh>();
    if (!mTmpTxt) mSlider = Owner()->FindComponent<Engine::UI::Slider>();
}

float TweenNumber::Value()
{
    FindTargets();
    // The number is kept with its fraction and is not parsed from the text: before the first write
    // or roll this is 0, whatever the text shows.
    if (mSr || mTmpTxt) return mCurValue;
    if (Engine::UI::Slider* slider = mSlider.Get()) return slider->Value();
    return 0.0f;
}

void TweenNumber::SetValue(float v)
{
    FindTargets();
    if (Engine::UI::Text* text = mSr.Get()) {
        text->SetText(FormatWhole(sFormat, v));
        mCurValue = v;
    }
    if (Engine::UI::TextMesh* textMesh = mTmpTxt.Get()) {
        textMesh->SetText(FormatWhole(sFormat, v));
        mCurValue = v;
    }
    if (Engine::UI::Slider* slider = mSlider.Get()) {
        slider->SetValue(v);
        mCurValue = v;
    }
}

void TweenNumber::OnUpdate(float factor, bool isFinished)
{
    // From 1 to 100 at factor 0.5 this gives 50.5, which a text with the default format shows as
    // "50".
    SetValue(from + Engine::Mathf::Clamp01(factor) * (to - from));
}

void TweenNumber::DoRollNumber(float start, float end, std::function<void()> finishCb)
{
    from = start;
    to = end;
    // Value reports the new start for a text target even before a step has written it.
    mCurValue = start;
    ResetToBeginning();
    // once: a later roll must not call this roll's callback again
    AddOnFinished(std::move(finishCb), true);
    PlayForward();
    if (Engine::ScaleTween* pop = Owner() ? Owner()->FindComponent<Engine::ScaleTween>() : nullptr) pop->Restart();
}

TweenNumber* TweenNumber::Begin(Engine::SceneObject* go, float duration, float destval)
{
    TweenNumber* tween = StartOn<TweenNumber>(go, duration);
    if (!tween) return nullptr;
    tween->SetStartToCurrentValue();
    tween->to = destval;
    if (duration <= 0.0f) {
        // Sampling at the end factor shows destval without waiting for an update.
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}
