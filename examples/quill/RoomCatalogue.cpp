// The lobby's rooms, made from a seed.
#include "RoomCatalogue.h"

namespace Quill {

// Fills the catalogue once, at construction: ids count up from 10001, and the other fields come
// from draws on one generator state, so an added draw changes the rooms after it.
RoomCatalogue::RoomCatalogue(int count, std::uint32_t seed)
{
    static const char* const places[] = {"青石", "白鹭", "长风", "落霞", "云梦",
                                         "听雨", "临江", "望月", "松间", "翠微"};
    static const char* const halls[] = {"茶馆", "书院", "渡口", "山庄", "酒楼", "棋社", "画舫", "驿站"};
    static const char* const modes[] = {"经典", "竞技", "休闲", "排位"};
    static const int capacities[] = {2, 4, 4, 6, 8};
    std::uint32_t state = seed;
    auto next = [&state] { // a small LCG: the same rooms on every machine
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, and the small remainders below would
        // expose them. Seed 23 gives state 1052188298 and the draw 4110110.
        return state >> 8;
    };
    rooms_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RoomInfo room;
        room.id = 10001 + i;
        room.name = std::string(places[next() % 10]) + halls[next() % 8];
        room.mode = modes[next() % 4];
        room.capacity = capacities[next() % 5];
        // The +1 allows full rooms: capacity 4 gives 0 to 4 players.
        room.players = static_cast<int>(next() % static_cast<std::uint32_t>(room.capacity + 1));
        rooms_.push_back(std::move(room));
    }
}

} // namespace Quill
