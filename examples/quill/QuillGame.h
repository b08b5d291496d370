// The game once it runs: it builds its screens on the UI shell's layers and switches between
// them. The main view layer holds the screens (one shown at a time), the status line and the
// tab bar; the first layer holds the room's modal window; the tips layer the frame rate.
// Main thread only; it lives on the UI root as long as the game runs.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "RoomCatalogue.h"
#include "Screen.h"

#include <memory>
#include <string>
#include <vector>

class ViewTree;

namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI

namespace Quill {

class RoomWindow;

class QuillGame : public Engine::Component {
    ENGINE_COMPONENT(QuillGame, "Quill.QuillGame")
public:
    // The screens, in the tab bar's order.
    enum ScreenId { Lobby = 0, Pages = 1, Selector = 2, Texts = 3, Effects = 4, ScreenCount = 5 };

    // Builds every screen on the tree's layers and shows the lobby.
    void Build(ViewTree* tree);
    // Shows one screen and hides the others.
    void Show(ScreenId screen);
    ScreenId Shown() const { return shown_; }
    // Writes a line into the status line (and the log).
    void Tell(const std::string& line);

private:
    void BuildTabBar(Engine::SceneObject* layer);

    ViewTree* tree_ = nullptr;
    std::shared_ptr<const RoomCatalogue> rooms_; // shared by a copy
    ScreenServices services_;
    ScreenId shown_ = Lobby;
    std::vector<Engine::Ref<Engine::SceneObject>> screens_;
    std::vector<Engine::Ref<Engine::UI::Image>> tabs_;
    Engine::Ref<Engine::UI::Text> status_;
    Engine::Ref<RoomWindow> roomWindow_;
};

} // namespace Quill
