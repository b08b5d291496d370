// 10 000 running tweens, one frame of the player loop per iteration, beside a plain loop over an
// array that computes the same eased values (the same curve, the same looping progress); and the
// player loop with 10 000 components that do nothing, which is the part of a frame that any
// component pays.
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweener.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60;

// A number that a tween moves, as a concrete tween of the game would.
class NumberTween : public Engine::Tweener {
    ENGINE_COMPONENT(NumberTween, "Bench.NumberTween")
public:
    float from = 0.0f;
    float to = 100.0f;
    float value = 0.0f;

protected:
    void OnUpdate(float factor, bool isFinished) override { value = from + (to - from) * factor; }
};

class Idle : public Engine::Component {
    ENGINE_COMPONENT(Idle, "Bench.Idle")
protected:
    void OnUpdate() override {}
};

// Durations that are no whole number of frames, so that the loops wrap at different frames.
float DurationOf(int i) { return 0.5f + static_cast<float>(i % 7) * 0.13f; }

void BM_Frame10000Tweens(benchmark::State& state)
{
    Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
    std::vector<NumberTween*> tweens;
    for (int i = 0; i < kTweens; ++i) {
        auto* tween = Engine::SceneObject::Create("t")->AttachComponent<NumberTween>();
        tween->duration = DurationOf(i);
        tween->style = Engine::TweenStyle::Loop;
        tween->curve = Engine::EasingCurve::EaseInOut();
        tweens.push_back(tween);
    }
    loop.StepFrame(kFrame); // first-frame calls
    for (auto _ : state) {
        loop.StepFrame(kFrame);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(tweens.front()->value);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame10000Tweens);

void BM_Frame10000IdleComponents(benchmark::State& state)
{
    Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
    for (int i = 0; i < kTweens; ++i) Engine::SceneObject::Create("t")->AttachComponent<Idle>();
    loop.StepFrame(kFrame);
    for (auto _ : state) {
        loop.StepFrame(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame10000IdleComponents);

void BM_PlainLoopSameEasedValues(benchmark::State& state)
{
    struct Entry {
        double progress = 0.0;
        float duration;
        float from = 0.0f;
        float to = 100.0f;
        float value = 0.0f;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < kTweens; ++i) entries.push_back(Entry{0.0, DurationOf(i)});
    const Engine::EasingCurve curve = Engine::EasingCurve::EaseInOut();
    const float frame = static_cast<float>(kFrame);
    for (auto _ : state) {
        for (Entry& e : entries) {
            e.progress += frame / e.duration;
            e.progress -= std::floor(e.progress);
            e.value = e.from + (e.to - e.from) * curve.Evaluate(static_cast<float>(e.progress));
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(entries.front().value);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoopSameEasedValues);

} // namespace
