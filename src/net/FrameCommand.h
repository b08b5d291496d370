// The command codes that a frame command (FrameIdxInfo::Cmd) carries.
#pragma once

#include <cstdint>

namespace Synchronize::Game::Lockstep::Frame {

struct FrameCommand {
    static constexpr uint16_t SYNC_REMOVE_ENTITY = 0;
    static constexpr uint16_t SYNC_CREATE_ENTITY = 1;
    static constexpr uint16_t SYNC_MOVE = 20001;
    static constexpr uint16_t SYNC_FIRE = 20002;
    static constexpr uint16_t SYNC_BUTTON = 20003;
};

} // namespace Synchronize::Game::Lockstep::Frame
