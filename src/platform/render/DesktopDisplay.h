// The desktop a program's window opens on: how much of it a window may take, so that a program
// can fit an emulated phone's tall screen onto it before it opens the window, and where an open
// window lies on it. Main thread only; the area question starts SDL's video part for itself and
// closes it again.
#pragma once

#include <optional>

struct SDL_Window;

namespace Engine {

struct DesktopArea {
    int width = 0;
    int height = 0;
};

// The usable area of the first display (without task bars and docks, where the system tells),
// or nothing when no display can be reached (no DISPLAY, no Wayland socket; SDL's fallback
// drivers that show nothing do not count).
std::optional<DesktopArea> UsableDesktopArea();

// True when SDL's current video driver shows its windows to someone: false for the drivers SDL
// falls back to without a display ("offscreen", "dummy"), and before video is started.
bool VideoDriverShowsWindows();

// Where the window's top-left corner lies on the desktop, in desktop pixels.
void WindowTopLeft(SDL_Window* window, int& left, int& top);

} // namespace Engine
