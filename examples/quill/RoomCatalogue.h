// The lobby's data: the rooms the game server would list, here 100 000 of them made from a fixed
// seed, so that every run lists the same rooms. Rows are filled from it by index; nothing is
// laid out for a room until its row scrolls into view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

struct RoomInfo {
    std::int32_t id = 0;
    std::string name;
    std::string mode;
    int players = 0;
    int capacity = 0;
};

class RoomCatalogue {
public:
    // The number of rooms a lobby lists.
    static constexpr int DefaultRoomCount = 100000;

    // Makes the rooms from the seed.
    explicit RoomCatalogue(int count = DefaultRoomCount, std::uint32_t seed = 23);

    int Count() const { return static_cast<int>(rooms_.size()); }
    // The room at the index (0 to Count() - 1).
    const RoomInfo& At(int index) const { return rooms_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<RoomInfo> rooms_;
};

} // namespace Quill
