// A layout rebuild of a vertical group with 100, 1 000 and 10 000 rows, each pass a real re-lay
// (the spacing changes, so every row moves and the content's height changes), beside two
// baselines at the same sizes: the same stacking arithmetic over plain arrays (the floor), and
// writing each row's place straight into its UI rectangle (what touching every row costs without
// the layout system). The figure to watch is the time per row as the rows grow.
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Engine::UI;

constexpr float kRowHeight = 40.0f;

void PerRow(benchmark::State& state, int rows)
{
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A screen, a list along its top with a vertical group and a fitter, and the rows.
struct List {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    UIRectangle* content = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<UIRectangle*> rows;

    explicit List(int count)
    {
        UIRectangle* screen = UIRectangle::Of(UIRectangle::CreateObject("screen"));
        screen->SetSizeDelta({1080, 1920});
        content = UIRectangle::Of(UIRectangle::CreateObject("content", screen->Owner()));
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        group = content->Owner()->AttachComponent<VerticalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        group->SetForceExpandChildren(1, false);
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < count; ++i) {
            UIRectangle* row = UIRectangle::Of(UIRectangle::CreateObject("row", content->Owner()));
            row->Owner()->AttachComponent<LayoutElement>()->SetPreferredSize(1, kRowHeight);
            rows.push_back(row);
        }
        RebuildRegistry::ForceUpdate();
    }
};

void BM_LayoutRebuild(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    List list(count);
    float spacing = 2.0f;
    for (auto _ : state) {
        spacing = spacing == 2.0f ? 3.0f : 2.0f; // marks the group for a rebuild
        list.group->SetSpacing(spacing);
        RebuildRegistry::ForceUpdate();
        benchmark::DoNotOptimize(list.rows.back()->LocalPosition());
    }
    PerRow(state, count);
}
BENCHMARK(BM_LayoutRebuild)->Arg(100)->Arg(1000)->Arg(10000);

// The stacking alone: preferred heights in, places out, in plain arrays.
void BM_PlainStacking(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    struct Placed {
        float top, height, width;
    };
    std::vector<float> preferred(static_cast<std::size_t>(count), kRowHeight);
    std::vector<Placed> placed(static_cast<std::size_t>(count));
    float spacing = 2.0f;
    for (auto _ : state) {
        spacing = spacing == 2.0f ? 3.0f : 2.0f;
        float total = 20.0f;
        for (float h : preferred) total += h + spacing;
        float position = 10.0f;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            placed[i] = {position, preferred[i], 1060.0f};
            position += preferred[i] + spacing;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(placed.data());
        benchmark::ClobberMemory();
    }
    PerRow(state, count);
}
BENCHMARK(BM_PlainStacking)->Arg(100)->Arg(1000)->Arg(10000);

// Every row placed by hand through its rectangle, no layout system in between.
void BM_DirectPlacement(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    List list(count);
    float spacing = 2.0f;
    for (auto _ : state) {
        spacing = spacing == 2.0f ? 3.0f : 2.0f;
        float position = 10.0f;
        for (UIRectangle* row : list.rows) {
            row->PlaceFromParentEdge(RectEdge::Left, 10.0f, 1060.0f);
            row->PlaceFromParentEdge(RectEdge::Top, position, kRowHeight);
            position += kRowHeight + spacing;
        }
        benchmark::DoNotOptimize(list.rows.back()->LocalPosition());
    }
    PerRow(state, count);
}
BENCHMARK(BM_DirectPlacement)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
