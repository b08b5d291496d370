// The UI's renderer: a GL ES renderer, its rendering-stage hook and the canvases' drawing.
#include "platform/ui/graphics/UIFrameRenderer.h"

#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/ui/graphics/CanvasDrawing.h"
#include "platform/ui/rect/RebuildRegistry.h"

namespace Engine::UI {

std::unique_ptr<UIFrameRenderer> UIFrameRenderer::CreateOffscreen(int width, int height)
{
    return std::unique_ptr<UIFrameRenderer>(new UIFrameRenderer(GlesRenderer::CreateOffscreen(width, height)));
}

std::unique_ptr<UIFrameRenderer> UIFrameRenderer::CreateWindow(const std::string& title, int width, int height)
{
    return std::unique_ptr<UIFrameRenderer>(new UIFrameRenderer(GlesRenderer::CreateWindow(title, width, height)));
}

UIFrameRenderer::UIFrameRenderer(std::unique_ptr<GlesRenderer> renderer)
    : renderer_(std::move(renderer)), hook_(std::make_unique<FrameRenderHook>(*renderer_)),
      drawing_(std::make_unique<CanvasDrawing>(*hook_, *renderer_))
{
}

// the drawing leaves the hook before the hook leaves the loop, and both before the renderer goes
UIFrameRenderer::~UIFrameRenderer()
{
    drawing_.reset();
    hook_.reset();
}

FrameStatistics UIFrameRenderer::RenderNow()
{
    RebuildRegistry::ForceUpdate();
    hook_->RenderNow();
    return hook_->LastFrame();
}

const FrameStatistics& UIFrameRenderer::LastFrame() const { return hook_->LastFrame(); }

const CanvasFrameCounts& UIFrameRenderer::LastCanvasCounts() const { return drawing_->LastFrame(); }

RgbaImage UIFrameRenderer::ReadFrame() { return renderer_->ReadFrame(); }

void UIFrameRenderer::CaptureFrame(const std::string& pngPath) { renderer_->CaptureFrame(pngPath); }

} // namespace Engine::UI
