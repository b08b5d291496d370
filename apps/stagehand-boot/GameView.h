// What the boot host does once the game module has taken over: it draws the game (the canvases,
// the text meshes, and the particles that every frame renderer draws) through a UI frame
// renderer, offscreen or in an SDL2 window, and hands the game's event system its input: a
// replayed script, the window's mouse, touches and wheel, or nothing. The game builds its own event system; the host
// only gives it a source, since where input comes from is the program's business. Main thread only; make it after the
// player loop and drop it before.
#pragma once

#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlWindowInput.h"
#include "platform/ui/graphics/UIFrameRenderer.h"

#include <memory>
#include <string>

class GameView {
public:
    // A view of the screen's size: in a window when asked (raises InvalidOperationException when
    // none can be opened), else offscreen. The script, when given, is the game's input; in a
    // window the mouse is, otherwise.
    GameView(bool window, int screenWidth, int screenHeight, std::shared_ptr<Engine::ScriptedInput> script);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // Call before each frame: gives the game's current event system the input source when it
    // has another one or none, and reads the window's events (so that a script-driven window
    // still answers, and can be closed).
    void BeforeFrame();
    // Call after each frame: offscreen, waits until the GPU has drawn it. Nothing presents an
    // offscreen frame, and a driver that is never told that a frame is over (Mesa's llvmpipe)
    // keeps its commands and their buffers: a couple of megabytes a frame.
    void AfterFrame();
    // True once the window was closed (or the program was asked to end: SDL turns SIGTERM and
    // SIGINT into a close).
    bool QuitRequested() const;
    // Shows the last frame again (a window that holds still after its last game frame).
    void ShowLastFrameAgain();
    // Writes the last frame rendered to a PNG file; raises IOException when it cannot.
    void WriteLastFrame(const std::string& pngPath);
    // The window's top-left corner on the display (0, 0 offscreen).
    void WindowPosition(int& left, int& top) const;

private:
    std::unique_ptr<Engine::UI::UIFrameRenderer> renderer_;
    std::shared_ptr<Engine::ScriptedInput> script_;
    std::shared_ptr<Engine::SdlWindowInput> windowInput_;
    std::shared_ptr<Engine::IInputSource> gameInput_;
    int textMeshSource_ = 0;
};
