// A player's progress from entering a room to entering the match scene.
#pragma once

#include <cstdint>

namespace Synchronize::Game::Lockstep::Misc {

enum class UserState : uint8_t {
    None = 0,
    EnteredRoom = 1,
    BeReadyToEnterScene = 2,
    Re_EnteredRoom = 3,
    Re_BeReadyToEnterScene = 4,
};

} // namespace Synchronize::Game::Lockstep::Misc
