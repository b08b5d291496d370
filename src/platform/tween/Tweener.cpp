// The tween base: advancing the progress each frame, the styles, playing and rewinding, the finish.
#include "platform/tween/Tweener.h"

#include "platform/core/Time.h"

#include <cmath>

namespace Engine {

namespace {
// A once tween this close to its end counts as there: frame times are floats, so 90 frames of
// 1/60 s may add up to a hair under 1.5 s, and the tween should still end on the 90th frame.
constexpr double kEndSlackSeconds = 1e-5;
} // namespace

void Tweener::OnUpdate() { Advance(useRealTime ? Time::UnscaledFrameTime() : Time::FrameTime()); }

void Tweener::Advance(double seconds)
{
    if (heldFrame_ >= 0) {
        if (heldFrame_ == Time::FrameCount()) return;
        heldFrame_ = -1; // the held frame is over; running tweens need not ask for the frame again
    }
    if (!started_) {
        started_ = true;
        delayLeft_ = startDelay > 0.0f ? startDelay : 0.0;
    }
    double step = seconds > 0.0 ? seconds : 0.0; // NaN too
    if (delayLeft_ > 0.0) {
        if (step <= delayLeft_) {
            delayLeft_ -= step;
            return;
        }
        step -= delayLeft_; // the rest of the frame is the tween's
        delayLeft_ = 0.0;
    }
    if (!(duration > 0.0f)) {
        progress_ = direction_ > 0 ? 1.0 : 0.0;
        Finish();
        return;
    }

    progress_ += direction_ * step / duration;
    switch (style) {
    case TweenStyle::Once: {
        double slack = kEndSlackSeconds / duration;
        if (direction_ > 0 ? progress_ >= 1.0 - slack : progress_ <= slack) {
            progress_ = direction_ > 0 ? 1.0 : 0.0;
            Finish();
            return;
        }
        break;
    }
    case TweenStyle::Loop:
        progress_ -= std::floor(progress_); // the remainder carries into the next period
        break;
    case TweenStyle::PingPong: {
        // unfold: every whole unit past an end is one turn; an odd number of turns runs back
        double turns = std::floor(progress_);
        double within = progress_ - turns;
        if (std::fmod(turns, 2.0) != 0.0) {
            progress_ = 1.0 - within;
            direction_ = -direction_;
        } else {
            progress_ = within;
        }
        break;
    }
    }
    Apply(false);
}

void Tweener::Apply(bool isFinished)
{
    float factor = static_cast<float>(progress_);
    OnUpdate(curve.IsEmpty() ? factor : curve.Evaluate(factor), isFinished);
}

void Tweener::Finish()
{
    finished_ = true;
    Apply(true);
    // the hook may have destroyed the tween or played it again
    if (IsDestroyed() || !finished_) return;
    SetEnabled(false);
    // disabled first, so that a callback that restarts the tween is not undone
    onFinished_.Run([this] { return !IsDestroyed(); });
}

void Tweener::Sample(float factor, bool isFinished)
{
    progress_ = factor > 0.0f ? (factor < 1.0f ? factor : 1.0f) : 0.0f; // NaN gives 0
    finished_ = isFinished;
    Apply(isFinished);
}

void Tweener::HoldThisFrame() { heldFrame_ = Time::FrameCount(); }

void Tweener::ResetToBeginning()
{
    started_ = false;
    HoldThisFrame();
    Sample(direction_ > 0 ? 0.0f : 1.0f, false);
}

void Tweener::Play(bool forward)
{
    direction_ = forward ? 1 : -1;
    if (!IsEnabled() || finished_) HoldThisFrame();
    finished_ = false;
    SetEnabled(true);
}

void Tweener::Restart()
{
    ResetToBeginning();
    Play(IsForward());
}

void Tweener::Toggle() { Play(!IsForward()); }

void Tweener::PrepareStart(float newDuration)
{
    duration = newDuration;
    direction_ = 1;
    progress_ = 0.0;
    started_ = false;
    finished_ = false;
    HoldThisFrame();
    SetEnabled(true);
}

} // namespace Engine
