// A GL ES renderer that draws the UI: the renderer itself, the player loop's rendering stage
// hooked to it, and the canvases as its draw source. Programs make one with a window; tests make
// one offscreen (no display server) and render single frames to read them back:
//
//   auto ui = UIFrameRenderer::CreateOffscreen(360, 640);
//   ui->RenderNow();                       // or let the player loop render at its render stage
//   RgbaImage picture = ui->ReadFrame();
//   ui->CaptureFrame("frame.png");
//
// Main thread only; make it after the player loop and drop it before.
#pragma once

#include "platform/render/FrameStatistics.h"
#include "platform/render/RgbaImage.h"

#include <memory>
#include <string>

namespace Engine {
class FrameRenderHook;
class GlesRenderer;
} // namespace Engine

namespace Engine::UI {

class CanvasDrawing;
struct CanvasFrameCounts;

class UIFrameRenderer {
public:
    // An offscreen renderer of the size (see GlesRenderer::CreateOffscreen for its errors).
    static std::unique_ptr<UIFrameRenderer> CreateOffscreen(int width, int height);
    // A renderer with a window of the size (see GlesRenderer::CreateWindow for its errors).
    static std::unique_ptr<UIFrameRenderer> CreateWindow(const std::string& title, int width, int height);
    ~UIFrameRenderer();
    UIFrameRenderer(const UIFrameRenderer&) = delete;
    UIFrameRenderer& operator=(const UIFrameRenderer&) = delete;

    // The renderer, for its statistics, captures and window.
    GlesRenderer& Renderer() { return *renderer_; }
    // The rendering stage's hook, to which other draw sources can be added.
    FrameRenderHook& Hook() { return *hook_; }
    // Runs the UI's pending rebuild, then gathers, renders and presents a frame now, outside the
    // player loop; the renderer's statistics of it.
    FrameStatistics RenderNow();
    // The renderer's statistics of the last frame rendered, by either way.
    const FrameStatistics& LastFrame() const;
    // What the last frame did with the canvases' graphics.
    const CanvasFrameCounts& LastCanvasCounts() const;
    // The last frame's pixels, top row first.
    RgbaImage ReadFrame();
    // Writes the last frame to a PNG file. Raises IOException when it cannot be written.
    void CaptureFrame(const std::string& pngPath);

private:
    explicit UIFrameRenderer(std::unique_ptr<GlesRenderer> renderer);

    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<FrameRenderHook> hook_;
    std::unique_ptr<CanvasDrawing> drawing_;
};

} // namespace Engine::UI
