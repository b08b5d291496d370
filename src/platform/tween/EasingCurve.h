// The easing curve of a tween: keys (time, value, in and out tangent) joined by cubic Hermite
// segments, so that a designer can shape how a tween's progress turns into its factor. Values
// may leave 0..1 (an overshoot or a wind-up); before the first key and after the last the curve
// holds the end key's value. Plain value type; evaluating never allocates.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine {

// One key of a curve. The tangents are slopes (value per unit of time) on either side of the
// key; an infinite tangent makes the segment hold its left value (a step).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class EasingCurve {
public:
    // A curve without keys (it evaluates to 0 everywhere).
    EasingCurve() = default;
    // A curve through the keys, sorted by time (keys of equal time keep their order).
    EasingCurve(std::initializer_list<CurveKey> keys);
    // A curve through the keys, sorted by time (keys of equal time keep their order).
    explicit EasingCurve(std::vector<CurveKey> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static EasingCurve Linear(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                              float valueEnd = 1.0f);
    // The smooth S from (timeStart, valueStart) to (timeEnd, valueEnd): flat at both ends.
    static EasingCurve EaseInOut(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                                 float valueEnd = 1.0f);

    // The curve's value at the time: the Hermite blend of the two keys around it; the first
    // key's value at or before it (and for NaN), the last key's at or after it, 0 without keys.
    float Evaluate(float time) const;

    // Adds a key in time order, after any key of the same time; returns its index.
    int AddKey(CurveKey key);
    // Removes the key at the index; false when there is none.
    bool RemoveKey(int index);
    // The keys in time order.
    const std::vector<CurveKey>& Keys() const;
    // True when the curve has no keys.
    bool IsEmpty() const { return !keys_ || keys_->empty(); }

    // Equal when the keys are.
    friend bool operator==(const EasingCurve& a, const EasingCurve& b) { return a.Keys() == b.Keys(); }

private:
    // The keys to change: this curve's own copy.
    std::vector<CurveKey>& OwnKeys();

    std::shared_ptr<std::vector<CurveKey>> keys_; // null: no keys; changed only when not shared
};

} // namespace Engine
