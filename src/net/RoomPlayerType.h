// What occupies a seat of a room.
#pragma once

#include <cstdint>

namespace Synchronize::Game::Lockstep::Misc {

enum class RoomPlayerType : uint8_t {
    Empty = 0,
    Player = 1,
    EasyComputer = 2,
    CrazyComputer = 3,
    Closed = 4,
};

} // namespace Synchronize::Game::Lockstep::Misc
