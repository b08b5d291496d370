// The tween base: a component that moves a progress from 0 to 1 over its duration in the
// every-frame step, eases it through its curve and hands the factor to its one hook,
// OnUpdate(factor, isFinished). A concrete tween keeps its own start and end values and turns the
// factor into its value (a position, a scale, a colour). Main thread only.
//
//   auto* pop = Engine::ScaleTween::Begin(badge, 0.25f, {1.2f, 1.2f, 1.0f});
//   pop->AddOnFinished([badge] { badge->SetActiveSelf(false); });
//
// Timing. The time is the frame's scaled time, or its real time for a tween that runs while the
// game is paused. After a restart the start delay runs first; what a frame has left past the
// delay, or past the end of a loop period, carries on into the tween, so long runs keep their
// phase to the frame clock's precision. The frame in which a tween is rewound, or played from a
// standstill, does not count: its time passed before. A once tween ends on its end value,
// raises its finished flag, disables itself and then calls its finished callbacks; loops and
// ping-pongs never finish. A disabled tween does not move.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/EasingCurve.h"
#include "platform/tween/TweenFinishedCallbacks.h"

#include <functional>
#include <type_traits>

namespace Engine {

// What a tween does at the end of its duration.
enum class TweenStyle {
    Once,     // stops at the end and finishes
    Loop,     // starts over from the beginning
    PingPong, // turns round and runs back, forever
};

// The way the progress runs: forward from 0 to 1, or in reverse from 1 to 0.
enum class TweenDirection { Reverse = -1, Forward = 1 };

class Tweener : public Component {
public:
    // --- settings, as a scene gives them
    // Turns the progress (0..1) into the factor that OnUpdate gets; a curve without keys passes
    // the progress as it is.
    EasingCurve curve = EasingCurve::Linear();
    // Seconds from start to end (one period of a loop, one way of a ping-pong); 0 or less ends
    // at the first step, whatever the style.
    float duration = 1.0f;
    // Seconds waited after each restart before the progress moves.
    float startDelay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    // Runs on the real (unscaled) frame time instead of the scaled one.
    bool useRealTime = false;
    // A number that groups tweens, so that a group on an object can be replayed together.
    int tweenGroup = 0;

    // --- state
    // The progress, 0 at the start and 1 at the end, before easing.
    float Factor() const { return static_cast<float>(progress_); }
    // The way the progress runs now (a ping-pong turns it at each end).
    TweenDirection Direction() const { return direction_ > 0 ? TweenDirection::Forward : TweenDirection::Reverse; }
    // True while the progress runs forward.
    bool IsForward() const { return direction_ > 0; }
    // True once a once tween has reached its end, until it is rewound or played again.
    bool IsFinished() const { return finished_; }

    // --- playing
    // Sets the progress to the factor (clamped to 0..1) and applies it at once through the
    // curve and OnUpdate, with the finished flag as given. Calls no finished callbacks.
    void Sample(float factor, bool isFinished);
    // Rewinds to the beginning of the current direction (progress 0 forward, 1 in reverse),
    // applies it, and re-arms the start delay. The enabled switch stays as it is.
    void ResetToBeginning();
    // Plays forward from where the progress is: enables the tween.
    void PlayForward() { Play(true); }
    // Plays in reverse from where the progress is: enables the tween.
    void PlayReverse() { Play(false); }
    // Plays in the direction from where the progress is; a finished tween moves again (at its
    // end it finishes again on its next step).
    void Play(bool forward);
    // Rewinds to the beginning of the current direction and plays from there, delay included.
    void Restart();
    // Turns the direction round and plays from where the progress is.
    void Toggle();
    // Sets the way the progress runs without playing or moving it (a rewind that follows goes
    // to the beginning of that way).
    void SetDirection(TweenDirection direction) { direction_ = direction == TweenDirection::Forward ? 1 : -1; }

    // --- hooks for the concrete tweens (the start and end are theirs)
    // Makes the start value the target's current value.
    virtual void SetStartToCurrentValue() {}
    // Makes the end value the target's current value.
    virtual void SetEndToCurrentValue() {}

    // --- finished callbacks
    // Adds a callback to call when a once tween finishes (a once callback only on the next
    // finish); returns its id, 0 for an empty function.
    int AddOnFinished(std::function<void()> callback, bool once = false)
    {
        return onFinished_.Add(std::move(callback), once);
    }
    // Replaces every finished callback by this one; returns its id, 0 for an empty function.
    int SetOnFinished(std::function<void()> callback) { return onFinished_.Set(std::move(callback)); }
    // Removes a finished callback by its id; false when there is none.
    bool RemoveOnFinished(int id) { return onFinished_.Remove(id); }
    // Removes every finished callback.
    void ClearOnFinished() { onFinished_.Clear(); }
    // The number of finished callbacks.
    int OnFinishedCount() const { return onFinished_.Count(); }

    // Finds the object's tween of type T or attaches a new one, gives it the duration, rewinds
    // it to play forward from the beginning (delay included, nothing applied yet, so that the
    // caller can still take the current value as its start) and enables it. Null for no object.
    template <class T>
    static T* StartOn(SceneObject* object, float duration)
    {
        static_assert(std::is_base_of_v<Tweener, T>, "StartOn starts tweens");
        if (!object) return nullptr;
        T* tween = object->FindComponent<T>();
        if (!tween) tween = object->AttachComponent<T>();
        static_cast<Tweener*>(tween)->PrepareStart(duration);
        return tween;
    }

protected:
    Tweener() = default;
    // A copy takes the settings and the progress; not the finished callbacks.
    Tweener(const Tweener& other) = default;

    // The one hook: applies the eased factor (0 at the start, 1 at the end; the curve may leave
    // that range). isFinished is true on the step that ends a once tween.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    // The every-frame step.
    void OnUpdate() final;

private:
    void PrepareStart(float newDuration);
    void Advance(double seconds);
    void Finish();
    // Eases the progress and hands it to the hook.
    void Apply(bool isFinished);
    // Holds the progress still for the rest of this frame.
    void HoldThisFrame();

    double progress_ = 0.0; // double, so that the sum of many frames stays on the clock
    double delayLeft_ = 0.0;
    int direction_ = 1;
    int heldFrame_ = -1;   // the frame that does not count (rewound or played from a standstill in it), or -1
    bool started_ = false; // the start delay has been armed since the last rewind
    bool finished_ = false;
    TweenFinishedCallbacks onFinished_;
};

} // namespace Engine
