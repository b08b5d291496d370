// The scrolling arithmetic; see ScrollRules.h.
#include "platform/ui/controls/ScrollRules.h"

#include <cmath>

namespace Engine::UI::ScrollRules {

// Computes scroll corrections, eased movement and position conversions from the boxes and numbers
// passed in, keeping no state between calls. Box functions compare edges or sizes one axis at a
// time, with content offsets measured against the view. NormalizedPosition and ContentMinFor are
// inverses while the content is larger than the view. SmoothDamp also writes its velocity
// argument, which the caller must carry from one step to the next.
Box AtLeastViewSized(const Box& view, const Box& content, Vector2 contentPivot)
{
    Box adjusted = content;
    for (int axis = 0; axis < 2; ++axis) {
        const float missing = view.size[axis] - adjusted.size[axis];
        if (missing > 0.0f) {
            // Shifting the centre keeps the pivot point still while the box grows. Content 0..60
            // in a view of 100 lacks 40: pivot 0 moves the centre from 30 to 50, giving 0..100.
            adjusted.center[axis] -= missing * (contentPivot[axis] - 0.5f);
            adjusted.size[axis] = view.size[axis];
        }
    }
    return adjusted;
}

Vector2 OffsetIntoView(const Box& view, const Box& content, Vector2 delta, MovementType movement, bool horizontal,
                       bool vertical)
{
    Vector2 offset;
    if (movement == MovementType::Unrestricted) return offset;
    const Vector3 viewMin = view.Min(), viewMax = view.Max();
    const Vector3 contentMin = content.Min(), contentMax = content.Max();
    if (horizontal) {
        const float min = contentMin.x + delta.x, max = contentMax.x + delta.x;
        // A gap at the left gives a negative offset: view minimum 0 and moved content minimum 10
        // give -10.
        if (viewMin.x < min) offset.x = viewMin.x - min;
        else if (viewMax.x > max) offset.x = viewMax.x - max;
    }
    if (vertical) {
        const float min = contentMin.y + delta.y, max = contentMax.y + delta.y;
        if (viewMax.y > max) offset.y = viewMax.y - max;
        else if (viewMin.y < min) offset.y = viewMin.y - min;
    }
    return offset;
}

float RubberDelta(float overStretching, float viewSize)
{
    const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
    // A pull of 100 on a view of 100 shows about 35.5.
    return sign * (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt)
{
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    if (maxSpeed >= 0.0f) {
        const float maxChange = maxSpeed * smoothTime;
        // Limiting the distance instead of the speed makes the spring chase a nearer point,
        // current - change, in this step.
        change = std::fmax(-maxChange, std::fmin(change, maxChange));
    }
    const float towards = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = towards + (change + temp) * k;
    const bool rising = target - current > 0.0f;
    // A step that overshoots lands on the target and drops its speed, so the spring cannot swing
    // past it.
    if (rising ? result > target : result <= target) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float DecayedVelocity(float velocity, float decelerationRate, float dt)
{
    // The power makes frames multiply up evenly: at rate 0.25, two half-second steps take 100 to
    // 50 and then 25.
    velocity *= std::pow(decelerationRate, dt);
    return std::fabs(velocity) < StopSpeed ? 0.0f : velocity;
}

float NormalizedPosition(const Box& view, const Box& content, int axis)
{
    const float viewMin = view.Min()[axis], contentMin = content.Min()[axis];
    const float hidden = content.size[axis] - view.size[axis];
    // Nothing is hidden here, so this also avoids dividing by zero.
    if (hidden <= 0.0f) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

float ContentMinFor(const Box& view, const Box& content, float normalized, int axis)
{
    const float hidden = content.size[axis] - view.size[axis];
    // With view minimum 0, hidden 200 and position 0.25, the content starts at -50.
    return view.Min()[axis] - normalized * hidden;
}

bool NeedsScrolling(const Box& view, const Box& content, int axis)
{
    return content.size[axis] > view.size[axis] + ScrollingSlack;
}

bool SameBox(const Box& a, const Box& b) { return a.center == b.center && a.size == b.size; }

} // namespace Engine::UI::ScrollRules
