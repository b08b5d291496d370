// Renders the scene at the rendering stage of every frame of the player loop: gathers the draw
// items of every registered draw source (the canvases register one) into a draw list, then those
// of the standing sources that every hook shares (components that draw themselves wherever a
// frame is rendered, such as particles), renders it through the pipeline in use and shows the
// frame (in a window). Made and dropped on the main thread; the renderer must outlive it.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/FrameStatistics.h"

#include <functional>
#include <map>

namespace Engine {

class GlesRenderer;

class FrameRenderHook {
public:
    // Hooks the renderer into the rendering stage of every frame.
    explicit FrameRenderHook(GlesRenderer& renderer);
    // Unhooks it.
    ~FrameRenderHook();
    FrameRenderHook(const FrameRenderHook&) = delete;
    FrameRenderHook& operator=(const FrameRenderHook&) = delete;

    // Adds a source that appends its items to each frame's draw list, called in the order added;
    // returns an id for RemoveDrawSource.
    int AddDrawSource(std::function<void(DrawList&)> source);
    // Removes a source; unknown ids are ignored.
    void RemoveDrawSource(int id);
    // Adds a source that every hook, made before or after, calls for each frame after its own
    // sources, in the order added; returns an id for RemoveStandingDrawSource. Process-wide.
    static int AddStandingDrawSource(std::function<void(DrawList&)> source);
    // Removes a standing source; unknown ids are ignored.
    static void RemoveStandingDrawSource(int id);
    // Gathers, renders and presents one frame now (what the hook does every frame).
    void RenderNow();
    // The statistics of the last frame rendered.
    const FrameStatistics& LastFrame() const { return last_; }

private:
    GlesRenderer& renderer_;
    int hookId_ = 0;
    int nextSourceId_ = 1;
    std::map<int, std::function<void(DrawList&)>> sources_;
    DrawList list_;
    FrameStatistics last_;
};

} // namespace Engine
