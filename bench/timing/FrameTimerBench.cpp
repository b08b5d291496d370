// Frame timers at 1 000, 10 000 and 100 000 timers in one group, each beside a plain vector of the
// same callbacks doing the same work without the timer bookkeeping:
//   Walk    one frameHandle in which every timer fires   | a loop calling every callback once
//   Add     adding every timer to an empty group          | appending every callback to a vector
//   Remove  remove(key) of every timer, then the frame    | marking every entry, then one pass
//           that purges them                              |   that erases the marked ones
//   Expire  one frame in which every timer fires and      | a loop calling every callback, then
//           every second one ends (a one-shot timer)      |   one pass that erases every second
// Items are timers, so the per-item time is the cost per timer.
#include "timing/KTW_FrameTimerManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using OnTick0 = KTW_FrameTimeItem::OnTick0;

struct Counter {
    long ticks = 0;
    void tick() { ++ticks; }
};

std::vector<OnTick0> Callbacks(std::vector<Counter>& counters)
{
    std::vector<OnTick0> callbacks;
    callbacks.reserve(counters.size());
    for (Counter& c : counters) callbacks.emplace_back(&c, &Counter::tick);
    return callbacks;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

// A fresh registry holding one group, "bench".
std::shared_ptr<KTW_FrameTimer> FreshGroup()
{
    KTW_FrameTimerManager::clear();
    return KTW_FrameTimerManager::getInstance("bench");
}

void BM_Walk(benchmark::State& state)
{
    const auto timers = static_cast<std::size_t>(state.range(0));
    std::vector<Counter> counters(timers);
    auto group = FreshGroup();
    // delay 1 at the stage rate: every timer fires on every frame, forever
    for (const auto& callback : Callbacks(counters)) group->add("bench", 1, 0, callback, {}, -1);
    KTW_FrameTimerManager::frameHandle(); // the first check, which fires nothing
    for (auto _ : state) {
        KTW_FrameTimerManager::frameHandle();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    KTW_FrameTimerManager::clear();
}
BENCHMARK(BM_Walk)->Apply(Sizes);

void BM_WalkPlainLoop(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    for (auto _ : state) {
        for (const auto& callback : callbacks) callback();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkPlainLoop)->Apply(Sizes);

void BM_Add(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::unique_ptr<KTW_FrameTimer> group;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the last group is not adding
        group = std::make_unique<KTW_FrameTimer>();
        state.ResumeTiming();
        for (const auto& callback : callbacks) benchmark::DoNotOptimize(group->add("bench", 1, 0, callback, {}, -1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Add)->Apply(Sizes);

void BM_AddPlainLoop(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::vector<OnTick0> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = std::vector<OnTick0>();
        state.ResumeTiming();
        for (const auto& callback : callbacks) list.push_back(callback);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddPlainLoop)->Apply(Sizes);

void BM_Remove(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::unique_ptr<KTW_FrameTimer> group;
    std::vector<std::int32_t> keys;
    for (auto _ : state) {
        state.PauseTiming();
        group = std::make_unique<KTW_FrameTimer>();
        keys.clear();
        // a delay of 10 ticks: nothing fires in the frame that purges
        for (const auto& callback : callbacks) keys.push_back(group->add("bench", 10, 0, callback, {}, -1));
        group->enterFrameHandler();
        state.ResumeTiming();
        for (std::int32_t key : keys) group->remove(key);
        group->enterFrameHandler();
        benchmark::DoNotOptimize(group->callList.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Remove)->Apply(Sizes);

void BM_RemovePlainLoop(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::vector<std::pair<OnTick0, bool>> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = {};
        list.reserve(callbacks.size());
        for (const auto& callback : callbacks) list.emplace_back(callback, false);
        state.ResumeTiming();
        for (auto& entry : list) entry.second = true;
        std::erase_if(list, [](const auto& entry) { return entry.second; });
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemovePlainLoop)->Apply(Sizes);

void BM_Expire(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::unique_ptr<KTW_FrameTimer> group;
    for (auto _ : state) {
        state.PauseTiming();
        group = std::make_unique<KTW_FrameTimer>();
        // delay 1: each fires on the second tick; repeat 1 ends there, repeat 0 goes on
        for (std::size_t i = 0; i < callbacks.size(); ++i) group->add("bench", 1, i % 2 ? 0 : 1, callbacks[i], {}, -1);
        group->enterFrameHandler();
        state.ResumeTiming();
        group->enterFrameHandler();
        benchmark::DoNotOptimize(group->callList.size());
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Expire)->Apply(Sizes);

void BM_ExpirePlainLoop(benchmark::State& state)
{
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto callbacks = Callbacks(counters);
    std::vector<std::pair<OnTick0, bool>> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = {};
        list.reserve(callbacks.size());
        for (std::size_t i = 0; i < callbacks.size(); ++i) list.emplace_back(callbacks[i], i % 2 == 0);
        state.ResumeTiming();
        for (const auto& entry : list) entry.first();
        std::erase_if(list, [](const auto& entry) { return entry.second; });
        benchmark::DoNotOptimize(list.data());
    }
    benchmark::DoNotOptimize(counters.front().ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpirePlainLoop)->Apply(Sizes);

} // namespace
