// EGL surfaceless and SDL2 window contexts.
#include "platform/render/GlesContext.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/DesktopDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace Engine {

namespace {

// The text of a failure with EGL's error code, as the EGL headers write it.
std::string EglError(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

class SurfacelessContext final : public GlesContext {
public:
    SurfacelessContext()
    {
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
            throw InvalidOperationException("EGL has no surfaceless platform (Mesa's EGL, libegl-mesa0, is needed)");
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) throw InvalidOperationException("EGL cannot open platform displays");
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) throw InvalidOperationException(EglError("no surfaceless EGL display"));
        EGLint major = 0, minor = 0;
        // Every surfaceless context shares the process's one display, and it stays initialised
        // until the process ends: terminating it would pull it from under any other context on it,
        // and Mesa leaves a few bytes behind when it unloads its driver then.
        if (!eglInitialize(display_, &major, &minor))
            throw InvalidOperationException(EglError("EGL would not initialise"));
        try {
            if (!eglBindAPI(EGL_OPENGL_ES_API)) throw InvalidOperationException(EglError("EGL has no GL ES"));
            const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                               EGL_OPENGL_ES3_BIT,
                                               EGL_SURFACE_TYPE,
                                               EGL_PBUFFER_BIT,
                                               EGL_RED_SIZE,
                                               8,
                                               EGL_GREEN_SIZE,
                                               8,
                                               EGL_BLUE_SIZE,
                                               8,
                                               EGL_ALPHA_SIZE,
                                               8,
                                               EGL_NONE};
            EGLConfig config = nullptr;
            EGLint count = 0;
            // we draw into framebuffer objects only, so a context without a config will do
            if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1)
                config = EGL_NO_CONFIG_KHR;
            const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
            context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
            if (context_ == EGL_NO_CONTEXT) throw InvalidOperationException(EglError("EGL gave no GL ES 3 context"));
            if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
                throw InvalidOperationException(EglError("the surfaceless GL ES context would not become current"));
        } catch (...) {
            Release();
            throw;
        }
    }
    ~SurfacelessContext() override { Release(); }

    void MakeCurrent() override
    {
        if (eglGetCurrentContext() != context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }

private:
    void Release()
    {
        if (context_ != EGL_NO_CONTEXT) {
            if (eglGetCurrentContext() == context_)
                eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
            context_ = EGL_NO_CONTEXT;
        }
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// Closes SDL's video; once nothing of SDL is in use any more, SDL itself, which also lets go of
// its D-Bus connection.
void QuitVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

class WindowContext final : public GlesContext {
public:
    WindowContext(const std::string& title, int width, int height)
    {
        // EGL on X11 too, so the window's context comes from the same GL ES library as offscreen
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw InvalidOperationException(std::string("cannot open a window: ") + SDL_GetError());
        // without a display SDL falls back to a driver whose windows nobody sees, and a program
        // would run on in one for ever
        if (!VideoDriverShowsWindows()) {
            const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
            QuitVideo();
            throw InvalidOperationException("cannot open a window: no display (SDL's video driver is \"" + driver +
                                            "\"; run under xvfb-run where there is none)");
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!window_) {
            std::string error = SDL_GetError();
            QuitVideo();
            throw InvalidOperationException("cannot open a window: " + error);
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            std::string error = SDL_GetError();
            SDL_DestroyWindow(window_);
            QuitVideo();
            throw InvalidOperationException("the window gave no GL ES 3 context: " + error);
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(0); // frames go out when drawn; programs pace themselves
    }
    ~WindowContext() override
    {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        QuitVideo();
    }

    void MakeCurrent() override
    {
        if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    }
    void Swap() override { SDL_GL_SwapWindow(window_); }
    SDL_Window* Window() const override { return window_; }
    void DrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace

std::unique_ptr<GlesContext> GlesContext::CreateSurfaceless() { return std::make_unique<SurfacelessContext>(); }

std::unique_ptr<GlesContext> GlesContext::CreateWindow(const std::string& title, int width, int height)
{
    return std::make_unique<WindowContext>(title, width, height);
}

} // namespace Engine
