// The rendering stage of the player loop.
#include "platform/render/FrameRenderHook.h"

#include "platform/core/PlayerLoop.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderPipeline.h"

namespace Engine {

namespace {

// Gathers draw items from registered callbacks into one list at the player loop's render stage,
// has the pipeline draw them and presents the frame. Sources belong either to one hook or to this
// shared set, which needs no hook to exist and is read by each hook that renders.
struct StandingSources {
    int nextId = 1;
    std::map<int, std::function<void(DrawList&)>> sources;
};

// made on first use, so that sources registered while the library loads find it
StandingSources& Standing()
{
    static StandingSources standing;
    return standing;
}

} // namespace

FrameRenderHook::FrameRenderHook(GlesRenderer& renderer) : renderer_(renderer)
{
    // The callback captures this, so the destructor must remove it before the object goes.
    hookId_ = PlayerLoop::AddFrameHook(FrameStage::Render, [this] { RenderNow(); });
}

FrameRenderHook::~FrameRenderHook() { PlayerLoop::RemoveFrameHook(hookId_); }

int FrameRenderHook::AddDrawSource(std::function<void(DrawList&)> source)
{
    const int id = nextSourceId_++;
    sources_.emplace(id, std::move(source));
    return id;
}

void FrameRenderHook::RemoveDrawSource(int id) { sources_.erase(id); }

int FrameRenderHook::AddStandingDrawSource(std::function<void(DrawList&)> source)
{
    StandingSources& standing = Standing();
    const int id = standing.nextId++;
    standing.sources.emplace(id, std::move(source));
    return id;
}

void FrameRenderHook::RemoveStandingDrawSource(int id) { Standing().sources.erase(id); }

void FrameRenderHook::RenderNow()
{
    list_.Clear();
    // A source must not remove itself while it runs, as that would invalidate this loop.
    for (auto& [id, source] : sources_) source(list_);
    // Standing sources add their items after the hook's own, in order of registration.
    for (auto& [id, source] : Standing().sources) source(list_);
    last_ = RenderPipeline::InUse().RenderFrame(renderer_, list_);
    renderer_.Present();
}

} // namespace Engine
