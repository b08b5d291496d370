// The room's window: a modal window on the UI shell's first layer, over its mask, which blurs the
// world behind it. It opens for a room, and closes by its close button or by a click on the mask
// (the shell raises "ON_CLICK_TIPMASK" for that). Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

#include <any>
#include <cstdint>
#include <vector>

class ViewTree;

namespace Engine::UI {
class Text;
}

namespace Quill {

class RoomWindow : public Engine::Component {
    ENGINE_COMPONENT(RoomWindow, "Quill.RoomWindow")
public:
    // Builds the window (hidden) on the component's object, a child of the first layer.
    void Build(ViewTree* tree, const ScreenServices& services);
    // Shows the room in the window and the mask behind it.
    void Open(const RoomInfo& room);
    // Hides the window and its mask.
    void Close();
    bool IsOpen() const;

protected:
    void OnDestroy() override;

private:
    void OnMaskClick(const std::vector<std::any>& arguments);

    ViewTree* tree_ = nullptr;
    ScreenServices services_;
    Engine::Ref<Engine::SceneObject> window_;
    Engine::Ref<Engine::UI::Text> title_;
    Engine::Ref<Engine::UI::Text> details_;
    std::int32_t maskListener_ = 0;
};

} // namespace Quill
