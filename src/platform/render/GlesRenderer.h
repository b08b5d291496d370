// The OpenGL ES 3 renderer: the one object that owns GL state, and the only code that calls GL.
// It draws into its frame, an 8-bit RGBA render target of the size it was made with, offscreen
// (EGL on Mesa's surfaceless platform: no display server) or for an SDL2 window (Present()
// shows the frame). It draws passes of draw items: consecutive items that share material, main
// texture and clip rectangle go out as one draw call; items wholly outside their clip, the
// viewport or the target are culled (not drawn, their vertices not sent); textures are uploaded
// when first drawn with and then only the regions that changed; GPU copies of destroyed
// textures and targets are freed at the end of the frame. Frames read back to pictures or PNG.
// Main thread only.
//
//   auto renderer = GlesRenderer::CreateOffscreen(360, 640);
//   renderer->BeginFrame();
//   renderer->Draw(pass);                       // a RenderPass of DrawItems
//   FrameStatistics stats = renderer->EndFrame();
//   renderer->CaptureFrame("frame.png");
#pragma once

#include "platform/render/FrameDescription.h"
#include "platform/render/FrameStatistics.h"
#include "platform/render/RgbaImage.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class GlesContext;
class Material;
class RenderTarget;
class TextureBase;

class GlesRenderer {
public:
    // A renderer with an offscreen frame of the size. Raises InvalidOperationException when no
    // surfaceless GL ES 3 context can be had, ArgumentOutOfRangeException for a bad size.
    static std::unique_ptr<GlesRenderer> CreateOffscreen(int width, int height);
    // A renderer with a window whose frame has the size. Raises InvalidOperationException when
    // no window can be opened (no display: run programs under xvfb-run on such machines).
    static std::unique_ptr<GlesRenderer> CreateWindow(const std::string& title, int width, int height);
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The frame's size in pixels.
    int Width() const;
    int Height() const;
    // The frame: what passes without a target draw into; cameras' colour target.
    RenderTarget* Frame() const;
    // The window, or null offscreen.
    SDL_Window* Window() const;
    // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& DeviceName() const;
    // True when the driver takes ASTC blocks (GL_KHR_texture_compression_astc_ldr).
    bool DriverTakesAstc() const;
    // Sends compressed textures as blocks when the driver takes them (the default), or decodes
    // them to RGBA for upload whatever the driver says (so both paths can be checked).
    void SetAstcUploadAsBlocks(bool asBlocks);

    // --- a frame
    // Starts counting a new frame's statistics.
    void BeginFrame();
    // Draws one pass: clears, then the items in order, batched, clipped and culled.
    void Draw(const RenderPass& pass);
    // Draws the source over the whole destination (null: the frame) through the material (null:
    // the packaged "Copy"), the source as its "_MainTex". Raises InvalidOperationException when
    // the source is the destination.
    void Copy(const TextureBase& source, RenderTarget* destination, const Material* material = nullptr);
    // Ends the frame: frees GPU copies of destroyed textures and targets; the frame's statistics.
    const FrameStatistics& EndFrame();
    // BeginFrame, every pass, EndFrame.
    FrameStatistics RenderFrame(const FrameDescription& frame);
    // The statistics counted since BeginFrame.
    const FrameStatistics& Statistics() const;

    // --- reading back and showing
    // The frame's pixels, top row first.
    RgbaImage ReadFrame();
    // A render target's pixels, top row first.
    RgbaImage ReadTarget(const RenderTarget& target);
    // Writes the frame to a PNG file. Raises IOException when it cannot be written.
    void CaptureFrame(const std::string& pngPath);
    // Shows the frame in the window (offscreen: nothing).
    void Present();
    // Waits until the GPU has done everything asked of it (benchmarks).
    void Finish();

private:
    class State;
    explicit GlesRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace Engine
