// The rendering stage of the player loop.
#include "platform/render/FrameRenderHook.h"

#include "platform/core/PlayerLoop.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderPipeline.h"

namespace Engine {

FrameRenderHook::FrameRenderHook(GlesRenderer& renderer) : renderer_(renderer)
{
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

void FrameRenderHook::RenderNow()
{
    list_.Clear();
    for (auto& [id, source] : sources_) source(list_);
    last_ = RenderPipeline::InUse().RenderFrame(renderer_, list_);
    renderer_.Present();
}

} // namespace Engine
