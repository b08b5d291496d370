// A hash index from some property of a timer (its callback, its key) to the timer's id, in one flat
// array: no allocation per entry, so that adding and removing timers by the hundred thousand does
// not go through the allocator each time. The index holds only hashes and ids; the caller says
// which id matches, by looking at the timer. Several ids may share a hash or a property.
//
// Open addressing with linear probing; removal shifts the entries behind back, so no tombstones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Timing {

class TimerIdIndex {
public:
    using Id = std::uint32_t;

    // Adds an entry (duplicates are kept).
    void Insert(std::uint32_t hash, Id id)
    {
        if ((used_ + 1) * 2 > entries_.size()) Grow();
        Place(hash, id);
        ++used_;
    }

    // Calls visit(id) for each entry with the hash, until it returns true; that id, or nothing.
    template <class Visit>
    std::optional<Id> FindIf(std::uint32_t hash, Visit&& visit) const
    {
        if (entries_.empty()) return std::nullopt;
        for (std::size_t at = hash & Mask(); entries_[at].id != kEmpty; at = (at + 1) & Mask())
            if (entries_[at].hash == hash && visit(entries_[at].id)) return entries_[at].id;
        return std::nullopt;
    }

    // Removes the entry with this hash and id, if any.
    void Erase(std::uint32_t hash, Id id)
    {
        if (entries_.empty()) return;
        std::size_t at = hash & Mask();
        while (entries_[at].id != kEmpty && !(entries_[at].hash == hash && entries_[at].id == id))
            at = (at + 1) & Mask();
        if (entries_[at].id == kEmpty) return;
        // shift back every entry of the run behind that may sit closer to its home slot
        std::size_t hole = at;
        for (std::size_t next = (hole + 1) & Mask(); entries_[next].id != kEmpty; next = (next + 1) & Mask()) {
            const std::size_t home = entries_[next].hash & Mask();
            // the entry may move into the hole unless its home lies after the hole, up to it
            const bool homeInRange = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (homeInRange) continue;
            entries_[hole] = entries_[next];
            hole = next;
        }
        entries_[hole].id = kEmpty;
        --used_;
    }

    void Clear()
    {
        entries_.clear();
        used_ = 0;
    }

private:
    static constexpr Id kEmpty = 0xFFFFFFFFu;
    struct Entry {
        std::uint32_t hash = 0;
        Id id = kEmpty;
    };

    std::size_t Mask() const { return entries_.size() - 1; }

    void Place(std::uint32_t hash, Id id)
    {
        std::size_t at = hash & Mask();
        while (entries_[at].id != kEmpty) at = (at + 1) & Mask();
        entries_[at] = Entry{hash, id};
    }

    void Grow()
    {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 16 : old.size() * 2, Entry{});
        for (const Entry& entry : old)
            if (entry.id != kEmpty) Place(entry.hash, entry.id);
    }

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

} // namespace Timing
