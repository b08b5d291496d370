// Where the renderer's GL ES 3 context comes from: EGL on Mesa's surfaceless platform (offscreen,
// no display server, for tests, CI and captures) or an SDL2 window (for programs). The renderer
// owns one and makes it current before it touches GL, so several renderers (and a benchmark's
// own context) can live in one thread.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class GlesContext {
public:
    virtual ~GlesContext() = default;
    // Makes the context current on the calling thread (cheap when it already is).
    virtual void MakeCurrent() = 0;
    // Shows the default framebuffer's back buffer (windows only).
    virtual void Swap() {}
    // The window, or null offscreen.
    virtual SDL_Window* Window() const { return nullptr; }
    // The size of the window's drawable in pixels (0 x 0 offscreen).
    virtual void DrawableSize(int& width, int& height) const { width = height = 0; }

    // A surfaceless EGL context. Raises InvalidOperationException with what is missing.
    static std::unique_ptr<GlesContext> CreateSurfaceless();
    // A window of the size with its context. Raises InvalidOperationException when SDL cannot
    // open one (no display) or give it GL ES 3.
    static std::unique_ptr<GlesContext> CreateWindow(const std::string& title, int width, int height);
};

} // namespace Engine
