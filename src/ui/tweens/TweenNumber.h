// A number shown in a text, a text mesh or on a slider, from `from` to `to`. The factor is
// clamped to 0..1. A text shows `sFormat` with every "{0}" replaced by the number as a whole
// number, truncated toward zero (99.9 shows "99"; past the range of a 32-bit integer the nearest
// end of it, NaN 0).
//
// The targets are looked up once, on the first read or write of the value: the object's text,
// else its text mesh; and its slider whenever there is no text mesh among them (so a text and a
// slider on one object are both written). Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tweener.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Slider;
class Text;
class TextMesh;
} // namespace Engine::UI

class TweenNumber : public Engine::Tweener {
    ENGINE_COMPONENT(TweenNumber, "TweenNumber")
public:
    float from = 1.0f;
    float to = 100.0f;
    // The shown text; "{0}" stands for the number as a whole number.
    std::string sFormat = "{0}";

    TweenNumber() = default;
    // A copy has the numbers, the format and the tween settings; it looks up its own targets.
    TweenNumber(const TweenNumber& other);

    // The number last shown while there is a text or text-mesh target, else the slider's value,
    // else 0.
    float Value();
    // Shows the number on every target (a slider clamps it to its range as it always does).
    void SetValue(float v);

    // from = the current number.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current number.
    void SetEndToCurrentValue() override { to = Value(); }

    // Rolls the shown number from start to end: rewinds, adds finishCb as a callback for this
    // roll's finish only, and plays forward; a scale tween on the object restarts with it.
    void DoRollNumber(float start, float end, std::function<void()> finishCb);
    // Replaces every finished callback by del.
    void SetOnComplete(std::function<void()> del) { SetOnFinished(std::move(del)); }

    // The text of the format with every "{0}" replaced by the number as a whole number.
    static std::string FormatWhole(const std::string& format, float number);

    // Starts the object's number tween from the shown number to destval and returns it; a
    // duration of 0 or less shows destval at once and leaves the tween disabled. Null for no object.
    static TweenNumber* Begin(Engine::SceneObject* go, float duration, float destval);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void FindTargets();

    bool mCached = false;
    float mCurValue = 0.0f;
    Engine::Ref<Engine::UI::Text> mSr;
    Engine::Ref<Engine::UI::Slider> mSlider;
    Engine::Ref<Engine::UI::TextMesh> mTmpTxt;
};
