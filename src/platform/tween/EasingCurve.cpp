// Easing curves: key order and the Hermite blend between keys.
#include "platform/tween/EasingCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool EarlierKey(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }
} // namespace

EasingCurve::EasingCurve(std::initializer_list<CurveKey> keys) : EasingCurve(std::vector<CurveKey>(keys)) {}

EasingCurve::EasingCurve(std::vector<CurveKey> keys)
{
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys_ = std::make_shared<std::vector<CurveKey>>(std::move(keys));
}

EasingCurve EasingCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // the usual one, shared by every tween that takes it (each tween starts with it)
    static const EasingCurve unit({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    if (timeStart == 0.0f && valueStart == 0.0f && timeEnd == 1.0f && valueEnd == 1.0f) return unit;
    // a zero-length line is a step, not a division by zero
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return EasingCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

EasingCurve EasingCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // the usual one, shared by every tween that takes it
    static const EasingCurve unit({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    if (timeStart == 0.0f && valueStart == 0.0f && timeEnd == 1.0f && valueEnd == 1.0f) return unit;
    return EasingCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

const std::vector<CurveKey>& EasingCurve::Keys() const
{
    static const std::vector<CurveKey> none;
    return keys_ ? *keys_ : none;
}

std::vector<CurveKey>& EasingCurve::OwnKeys()
{
    if (!keys_ || keys_.use_count() > 1)
        keys_ = std::make_shared<std::vector<CurveKey>>(keys_ ? *keys_ : std::vector<CurveKey>());
    return *keys_;
}

float EasingCurve::Evaluate(float time) const
{
    if (!keys_ || keys_->empty()) return 0.0f;
    const std::vector<CurveKey>& keys = *keys_;
    const CurveKey& first = keys.front();
    const CurveKey& last = keys.back();
    // written so that NaN lands on the first key
    if (!(time > first.time)) return first.value;
    if (time >= last.time) return last.value;

    // the first key later than the time: first.time < time < last.time, so it is neither end
    auto right = keys.size() == 2 ? keys.begin() + 1
                                  : std::upper_bound(keys.begin(), keys.end(), time,
                                                     [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& k0 = *(right - 1);
    const CurveKey& k1 = *right;

    float span = k1.time - k0.time;
    float s = (time - k0.time) / span;
    float m0 = k0.outTangent * span;
    float m1 = k1.inTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int EasingCurve::AddKey(CurveKey key)
{
    std::vector<CurveKey>& keys = OwnKeys();
    auto at = std::upper_bound(keys.begin(), keys.end(), key, EarlierKey);
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

bool EasingCurve::RemoveKey(int index)
{
    if (index < 0 || index >= static_cast<int>(Keys().size())) return false;
    std::vector<CurveKey>& keys = OwnKeys();
    keys.erase(keys.begin() + index);
    return true;
}

} // namespace Engine
