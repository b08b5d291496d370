// Ray casting and dispatch with 10 000 graphics on one overlay canvas (a 100 x 100 grid of
// images over a 1080 x 1920 screen), per pointer per frame, beside plain loops over the same
// rectangles' contains test. The points come from one fixed sequence over the screen.
//
//   TopHit / PlainTopContains          the top-most graphic under a point: the caster walks the
//                                      drawing order down from the top and stops at the first hit;
//                                      the plain loop does the same over an array of rectangles
//   AllHits / PlainAllContains         every graphic under a point: all 10 000 tested
//   DrawingOrderWalk                   the walk that orders the canvases' graphics, which every
//                                      rebuild pass ends with and whose order the casts read
//   FrameWithPointer / FrameWithoutEvents
//                                      a player-loop frame with the event system following one
//                                      moving pointer (ray cast, enter and exit, dispatch up the
//                                      hierarchy) and the same frame with it switched off: the
//                                      difference is the input stage
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Rect.h"
#include "platform/services/Device.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/graphics/CanvasGraphics.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int kColumns = 100;
constexpr int kRows = 100;
constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;

// Counts the enter and exit events that reach the grid's cells.
class Crossings : public Component, public IPointerEnterReceiver, public IPointerExitReceiver {
    ENGINE_COMPONENT(Crossings, "EventsBench.Crossings")
public:
    Crossings() = default;
    explicit Crossings(long* count) : count_(count) {}
    void OnPointerEnter(PointerEvent&) override { ++*count_; }
    void OnPointerExit(PointerEvent&) override { ++*count_; }

private:
    long* count_ = nullptr;
};

// The screen points every benchmark visits, in the same order.
std::vector<Vector2> Points()
{
    std::vector<Vector2> points;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 4096; ++i) points.push_back({next() * kWidth, next() * kHeight});
    return points;
}

// The grid: 10 000 images on one overlay canvas with a graphic ray caster, each with a
// receiver of enter and exit; an event system that reads a scripted source.
struct Grid {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "stagehand-events-bench";
    std::shared_ptr<Device> device;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PlayerLoop loop{clock};
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    EventSystem* events = nullptr;
    std::vector<Rect> rects; // the cells' world rectangles, in drawing order
    long crossings = 0;

    Grid()
    {
        device = Device::CreateEmulated(folder.string(), PlatformId::Android);
        Device::SetCurrent(device);
        device->SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        SceneObject* canvas = UIRectangle::CreateObject("Canvas");
        canvas->AttachComponent<Canvas>();
        canvas->AttachComponent<CanvasRayCaster>();
        const float w = kWidth / kColumns, h = kHeight / kRows;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                UIRectangle* cell = UIRectangle::Of(UIRectangle::CreateObject("cell", canvas));
                cell->SetAnchors({0, 0}, {0, 0});
                cell->SetPivot({0, 0});
                cell->SetSizeDelta({w, h});
                cell->SetPosition({column * w, row * h, 0});
                cell->Owner()->AttachComponent<Image>();
                cell->Owner()->AttachComponent<Crossings>(&crossings);
                rects.emplace_back(column * w, row * h, w, h);
            }
        }
        events = SceneObject::Create("EventSystem")->AttachComponent<EventSystem>();
        events->SetInputSource(input);
        RebuildRegistry::ForceUpdate();
        loop.StepFrame(1.0 / 60);
    }
    ~Grid()
    {
        Device::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Grid& TheGrid()
{
    static Grid grid;
    return grid;
}

void PerGraphic(benchmark::State& state)
{
    state.counters["per_graphic"] = benchmark::Counter(kColumns * kRows, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}

void BM_TopHit(benchmark::State& state)
{
    Grid& grid = TheGrid();
    const std::vector<Vector2> points = Points();
    CanvasGraphics::Refresh();
    std::size_t at = 0;
    for (auto _ : state) {
        RaycastHit hit = CanvasRayCaster::TopHit(points[at++ % points.size()]);
        benchmark::DoNotOptimize(hit.drawOrder);
    }
    (void)grid;
}
BENCHMARK(BM_TopHit);

void BM_PlainTopContains(benchmark::State& state)
{
    const std::vector<Rect> rects = TheGrid().rects;
    const std::vector<Vector2> points = Points();
    std::size_t at = 0;
    for (auto _ : state) {
        const Vector2 p = points[at++ % points.size()];
        int found = -1;
        for (int i = static_cast<int>(rects.size()); i-- > 0;)
            if (rects[i].Contains(p)) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainTopContains);

void BM_AllHits(benchmark::State& state)
{
    TheGrid();
    const std::vector<Vector2> points = Points();
    CanvasGraphics::Refresh();
    std::size_t at = 0;
    for (auto _ : state) {
        std::vector<RaycastHit> hits = CanvasRayCaster::AllHits(points[at++ % points.size()]);
        benchmark::DoNotOptimize(hits.data());
    }
    PerGraphic(state);
}
BENCHMARK(BM_AllHits);

void BM_PlainAllContains(benchmark::State& state)
{
    const std::vector<Rect> rects = TheGrid().rects;
    const std::vector<Vector2> points = Points();
    std::size_t at = 0;
    for (auto _ : state) {
        const Vector2 p = points[at++ % points.size()];
        int count = 0;
        for (const Rect& r : rects) count += r.Contains(p) ? 1 : 0;
        benchmark::DoNotOptimize(count);
    }
    PerGraphic(state);
}
BENCHMARK(BM_PlainAllContains);

void BM_DrawingOrderWalk(benchmark::State& state)
{
    TheGrid();
    for (auto _ : state) {
        CanvasGraphics::Refresh();
        benchmark::DoNotOptimize(CanvasGraphics::Groups().data());
    }
    PerGraphic(state);
}
BENCHMARK(BM_DrawingOrderWalk);

// One frame with the event system following a pointer that moves to the next point (or, off,
// reading and dropping the same input).
void Frames(benchmark::State& state, bool eventsOn)
{
    Grid& grid = TheGrid();
    grid.events->SetEnabled(eventsOn);
    const std::vector<Vector2> points = Points();
    std::size_t at = 0;
    long before = grid.crossings;
    for (auto _ : state) {
        grid.input->MoveTo(points[at++ % points.size()]);
        grid.loop.StepFrame(1.0 / 60);
    }
    state.counters["crossings_per_frame"] = benchmark::Counter(static_cast<double>(grid.crossings - before) /
                                                               static_cast<double>(state.iterations()));
    grid.events->SetEnabled(true);
}

void BM_FrameWithPointer(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_FrameWithPointer);

void BM_FrameWithoutEvents(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_FrameWithoutEvents);

} // namespace
