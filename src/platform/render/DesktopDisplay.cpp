// The usable desktop area, asked of SDL's video part.
#include "platform/render/DesktopDisplay.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace Engine {

std::optional<DesktopArea> UsableDesktopArea()
{
    // the same video back end the window takes (see GlesContext.cpp)
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    std::optional<DesktopArea> area;
    SDL_Rect bounds{};
    if (VideoDriverShowsWindows() && SDL_GetNumVideoDisplays() > 0 &&
        (SDL_GetDisplayUsableBounds(0, &bounds) == 0 || SDL_GetDisplayBounds(0, &bounds) == 0) && bounds.w > 0 &&
        bounds.h > 0)
        area = DesktopArea{bounds.w, bounds.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return area;
}

bool VideoDriverShowsWindows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void WindowTopLeft(SDL_Window* window, int& left, int& top)
{
    left = top = 0;
    if (window) SDL_GetWindowPosition(window, &left, &top);
}

} // namespace Engine
