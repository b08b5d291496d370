// Drawing the canvases: each frame, the graphics of every enabled canvas become draw items of
// the render pipeline's draw list, in drawing order (see CanvasGraphics). Screen-overlay
// canvases give overlay items in frame pixels (their world space is the screen's pixels, scaled
// when the frame's size is not the screen's); canvases drawn through a camera give scene items
// for that camera alone, on the engine layer of each graphic's object.
//
// Left out before they reach the renderer: graphics culled by their masks, faded to alpha 0,
// with nothing to draw, or (overlays) wholly off the frame, as cells parked far outside a list
// are. Clip rectangles become scissor rectangles in target pixels. Vertices are the canvas
// renderers' placed meshes, which live until the scene changes, so the list is drawn with the
// frame it was made for. The renderer batches consecutive items that share material, texture
// and scissor.
//
// Main thread only.
#pragma once

#include "platform/render/DrawList.h"

#include <vector>

namespace Engine {
class FrameRenderHook;
class GlesRenderer;
} // namespace Engine

namespace Engine::UI {

// What the last frame did with the graphics it was given.
struct CanvasFrameCounts {
    int graphicsDrawn = 0;   // became draw items
    int graphicsCulled = 0;  // wholly outside their masks' clip
    int graphicsOffView = 0; // overlays wholly off the frame
    int graphicsHidden = 0;  // faded to alpha 0 or without a mesh
};

class CanvasDrawing {
public:
    // Drawing that is not hooked anywhere (call AppendTo).
    CanvasDrawing() = default;
    // Adds the canvases to every frame the hook renders with the renderer, until this is
    // destroyed. The hook and the renderer must outlive it.
    CanvasDrawing(FrameRenderHook& hook, const GlesRenderer& renderer);
    ~CanvasDrawing();
    CanvasDrawing(const CanvasDrawing&) = delete;
    CanvasDrawing& operator=(const CanvasDrawing&) = delete;

    // Appends the draw items of the canvases' graphics for a frame of the size in pixels, ordered
    // and clipped by this frame's walk over the canvases (made now unless the rebuild pass of
    // this frame made it).
    void AppendTo(DrawList& list, int frameWidth, int frameHeight);
    // The counts of the last AppendTo.
    const CanvasFrameCounts& LastFrame() const { return counts_; }

private:
    FrameRenderHook* hook_ = nullptr;
    int sourceId_ = 0;
    CanvasFrameCounts counts_;
    // overlay vertices scaled from screen to frame pixels, when the two differ (kept for the frame)
    std::vector<std::vector<UIVertex>> scaled_;
};

} // namespace Engine::UI
