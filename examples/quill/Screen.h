// What every screen of the game gets from the game: the rooms, the way to open a room's window,
// and a line at the bottom of the screen where screens tell the player what happened.
#pragma once

#include <functional>
#include <string>

namespace Engine::UI {
class Text;
}

namespace Quill {

class RoomCatalogue;
struct RoomInfo;

struct ScreenServices {
    const RoomCatalogue* rooms = nullptr;
    std::function<void(const RoomInfo&)> openRoom;
    std::function<void(const std::string&)> tell;
};

} // namespace Quill
