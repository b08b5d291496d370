// The kinds of entity in a match; there is deliberately no kind 0.
#pragma once

#include <cstdint>

namespace Synchronize::Game::Lockstep::Misc {

enum class EntityType : uint8_t {
    Star = 1,
    UFO = 2,
    Player = 3,
    Item = 4,
    Asteroid = 5,
    Bullet = 6,
    BackgroudCamera = 7,
    BrokenPiece = 8,
    Creep = 9,
};

} // namespace Synchronize::Game::Lockstep::Misc
