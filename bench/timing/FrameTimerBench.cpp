// frameHandle over 10 000 live frame timers in one group, beside a plain loop that calls the same
// callbacks: the difference is what the timer bookkeeping costs per frame.
#include "timing/KTW_FrameTimerManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTimers = 10000;

struct Counter {
    long ticks = 0;
    void tick() { ++ticks; }
};

std::vector<KTW_FrameTimeItem::OnTick0> Callbacks(std::vector<Counter>& counters)
{
    std::vector<KTW_FrameTimeItem::OnTick0> callbacks;
    for (Counter& c : counters) callbacks.emplace_back(&c, &Counter::tick);
    return callbacks;
}

void BM_FrameHandle10000Timers(benchmark::State& state)
{
    KTW_FrameTimerManager::clear();
    std::vector<Counter> counters(kTimers);
    auto group = KTW_FrameTimerManager::getInstance("bench");
    // delay 1 at the stage rate: every timer fires on every frame, forever
    for (const auto& callback : Callbacks(counters)) group->add("bench", 1, 0, callback, {}, -1);
    KTW_FrameTimerManager::frameHandle(); // the first check, which fires nothing
    for (auto _ : state) {
        KTW_FrameTimerManager::frameHandle();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * kTimers);
    KTW_FrameTimerManager::clear();
}
BENCHMARK(BM_FrameHandle10000Timers);

void BM_PlainLoopSameCallbacks(benchmark::State& state)
{
    std::vector<Counter> counters(kTimers);
    const auto callbacks = Callbacks(counters);
    for (auto _ : state) {
        for (const auto& callback : callbacks) callback();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PlainLoopSameCallbacks);

} // namespace
