// Scrolling frames of a recycling list of 1 000 and of 1 000 000 items (rows 100 high in an
// 800-high view), side by side, and the baseline: a plain scroll view whose content holds a cell
// for each of 10 000 items. Every frame moves the content 41 units down the list and runs the
// whole player loop (recycling, layout, mesh generation, no rendering). Each repetition builds its
// scene before the timed frames and warms it up with 60 frames; the 600 timed frames are timed
// one by one, and the counters report the median frame, the cells the list holds and the engine
// objects made during the timed frames (0 for a list that only recycles).
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Device.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CVerticalLoopScrollRect.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::UI;
using ZK_UIFramework::UI::CVerticalLoopScrollRect;

constexpr float kRowHeight = 100.0f;
constexpr float kStep = 41.0f;
constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;

// The id the next engine object will get: the objects made between two calls are the difference
// less the two that the call itself makes (an object and its transform).
int NextObjectId() { return std::make_shared<SceneObject>("probe")->InstanceId(); }

// A device, a manual clock and a player loop, a 1080 x 1920 canvas and a 600 x 800 view on it.
struct World {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "stagehand-scroll-bench";
    std::shared_ptr<Device> device;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PlayerLoop loop{clock};
    UIRectangle* view = nullptr;
    UIRectangle* content = nullptr;

    World()
    {
        device = Device::CreateEmulated(folder.string(), PlatformId::Android);
        Device::SetCurrent(device);
        device->SetScreenSize(1080, 1920);
        SceneObject* canvas = UIRectangle::CreateObject("Canvas");
        canvas->AttachComponent<Canvas>();
        view = UIRectangle::Of(UIRectangle::CreateObject("list", canvas));
        view->SetSizeDelta({600, 800});
        view->Owner()->SetActiveSelf(false);
        content = UIRectangle::Of(UIRectangle::CreateObject("Content", view->Owner()));
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->Owner()->AttachComponent<VerticalLayoutGroup>()->SetForceExpandChildren(1, false);
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    }
    ~World()
    {
        Device::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static UIRectangle* MakeRow(SceneObject* parent, const char* name)
    {
        UIRectangle* row = UIRectangle::Of(UIRectangle::CreateObject(name, parent));
        row->Owner()->AttachComponent<LayoutElement>()->SetPreferredSize(1, kRowHeight);
        row->Owner()->AttachComponent<Image>();
        return row;
    }
    void Frame() { loop.StepFrame(1.0 / 60); }
};

// Runs the timed frames, one iteration each, and reports the median and the objects made.
template <class MoveContent>
void TimeFrames(benchmark::State& state, World& world, MoveContent move)
{
    for (int i = 0; i < kWarmUpFrames; ++i) {
        move();
        world.Frame();
    }
    std::vector<double> frames;
    frames.reserve(kTimedFrames);
    const int before = NextObjectId();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        move();
        world.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    const int made = NextObjectId() - before - 2;
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
    state.counters["objects_made"] = made;
}

void BM_RecyclingList(benchmark::State& state)
{
    World world;
    SceneObject* templ = World::MakeRow(world.view->Owner(), "Row")->Owner();
    auto* list = world.view->Owner()->AttachComponent<CVerticalLoopScrollRect>();
    world.view->Owner()->SetActiveSelf(true);
    list->itemTemplate = templ;
    list->totalCount = static_cast<int>(state.range(0));
    list->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable([](SceneObject* cell, int index) {
        cell->FindComponent<Image>()->SetColor({0.3f + 0.1f * static_cast<float>(index % 5), 0.5f, 0.6f, 1});
    });
    world.Frame();
    list->RefillCells();
    world.Frame();
    TimeFrames(state, world, [&] {
        list->SetContentAnchoredPosition(world.content->AnchoredPosition() + Vector2{0, kStep});
    });
    state.counters["cells"] = world.content->Owner()->ChildCount() + list->RootCache()->ChildCount();
}
BENCHMARK(BM_RecyclingList)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The baseline: every item has its cell, laid out once before the timed frames.
void BM_CellPerItemList(benchmark::State& state)
{
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) World::MakeRow(world.content->Owner(), "row");
    auto* view = world.view->Owner()->AttachComponent<ScrollView>();
    view->SetContent(world.content);
    view->SetHorizontal(false);
    world.view->Owner()->SetActiveSelf(true);
    RebuildRegistry::ForceUpdate();
    world.Frame();
    TimeFrames(state, world, [&] {
        view->SetContentAnchoredPosition(world.content->AnchoredPosition() + Vector2{0, kStep});
    });
    state.counters["cells"] = world.content->Owner()->ChildCount();
}
BENCHMARK(BM_CellPerItemList)->Arg(10000)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
