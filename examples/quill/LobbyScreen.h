// The lobby: the header with the number of rooms and the button that opens a new room's window,
// and the recycling list of every room. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

namespace Quill {

class RoomList;

class LobbyScreen : public Engine::Component {
    ENGINE_COMPONENT(LobbyScreen, "Quill.LobbyScreen")
public:
    // Builds the screen on the component's object (a UI object that fills the screen).
    void Build(const ScreenServices& services);
    RoomList* List() const { return list_.Get(); }

private:
    ScreenServices services_;
    Engine::Ref<RoomList> list_;
};

} // namespace Quill
