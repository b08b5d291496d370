// The scene the game builds for itself once it has started: the "Main Camera" looking at the
// game world (here a backdrop canvas with a painted map), and the UI root: a canvas drawn by the
// child "UICamera" over the world, scaled from a 1080 x 1920 design by the screen's width, with
// the child "EventSystem" and the layer tree (ViewTree) on it. The host gives the event system
// its input. Main thread only; the objects live as long as the scene.
#pragma once

class ViewTree;

namespace Engine::UI {
class UIRectangle;
}

namespace Quill {

struct GameScene {
    ViewTree* tree = nullptr;
    Engine::UI::UIRectangle* uiRoot = nullptr;
};

// Builds the cameras, the world's backdrop and the UI root with its layer tree.
GameScene BuildGameScene();

} // namespace Quill
