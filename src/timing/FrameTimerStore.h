// The timers of one frame-timer group, kept so that the per-frame walk stays close to a plain loop
// over the callbacks and adding or removing one timer costs the same whatever the group's size.
//
// What the walk reads for every timer (callback, counter, last firing, repeat, key) lies in one
// contiguous array; what it reads only when a timer ends or is shown (delay, frame rate, name, end
// callback) lies in a second array beside it. Indexes by callback and by key find a timer without
// scanning. A timer that ends or is purged during a walk is only marked; the list is compacted once,
// when the outermost walk ends.
//
// Timers added while a walk runs wait in a list of their own until it ends, so that neither array
// moves while a callback stored in it runs. Their places follow the walked timers' (they come
// last in the list, as appended timers do).
//
// Main thread only, like the group that owns it.
#pragma once

#include "timing/KTW_FrameTimeItem.h"
#include "timing/TimerIdIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Timing {

class FrameTimerStore {
public:
    using OnTick0 = KTW_FrameTimeItem::OnTick0;
    using OnTickEnd = KTW_FrameTimeItem::OnTickEnd;
    // A timer's handle: stable from its Append until the list drops it.
    using Id = std::uint32_t;

    // What the walk reads for every timer.
    struct Hot {
        OnTick0 callback;
        std::int32_t counter = 0;
        std::int32_t lastTime = 0;
        std::int32_t repeat = 0;
        std::int32_t key = 0;
        Id id = 0;
        bool ended = false; // out of the list, its place freed at the next compaction
    };
    // What is read only when a timer ends, is refreshed or is shown.
    struct Cold {
        std::int32_t delay = 0;
        std::int32_t frameRate = -1;
        std::string name;
        OnTickEnd onOver;
    };

    FrameTimerStore() = default;
    FrameTimerStore(const FrameTimerStore&) = delete;
    FrameTimerStore& operator=(const FrameTimerStore&) = delete;

    // Timers in the list: live ones and removed ones not yet purged.
    std::size_t Count() const { return walked_.size() - endedCount_ + pending_.size(); }
    // The timer at a place of the list (below Count()), as a whole item.
    KTW_FrameTimeItem ItemAt(std::size_t place) const;
    // How many timers in the list carry the name.
    std::size_t CountNamed(const std::string& name) const;

    // Appends a timer; its key must not be in the list already (or be -1).
    Id Append(Hot hot, Cold cold);
    // The first timer in the list with the callback, if any.
    std::optional<Id> FirstWith(const OnTick0& callback) const;
    // The timer with the key (keys of the list are unique; -1 finds the first removed timer).
    std::optional<Id> WithKey(std::int32_t key) const;
    Hot& HotOf(Id id) { return *Locate(id).hot; }
    Cold& ColdOf(Id id) { return *Locate(id).cold; }
    // Gives the timer another key (-1: removed, not yet purged).
    void SetKey(Id id, std::int32_t key);
    // Takes the timer out of the list (it must be in it).
    void End(Id id);
    // Empties the list at once; a walk in progress keeps what it holds until it ends.
    void Clear();

    // Starts a walk; Walked() timers, by place, are what it visits. Walks may nest.
    void BeginWalk() { ++walking_; }
    // Ends a walk; the outermost one appends the timers added meanwhile and compacts.
    void EndWalk();
    std::size_t Walked() const { return walked_.size(); }
    Hot& WalkedHot(std::size_t place) { return walked_[place]; }
    Cold& WalkedCold(std::size_t place) { return walkedCold_[place]; }

private:
    struct Where {
        Hot* hot;
        Cold* cold;
    };
    Where Locate(Id id);
    const Hot& HotAtPlace(std::size_t place) const;
    void Forget(const Hot& hot);
    void Compact();

    // the list: walked_ (with ended timers still in their places) followed by pending_
    std::vector<Hot> walked_;
    std::vector<Cold> walkedCold_;
    std::vector<Hot> pending_;
    std::vector<Cold> pendingCold_;
    std::size_t endedCount_ = 0;

    // id -> place in walked_ followed by pending_; ids of dropped timers are reused
    std::vector<std::uint32_t> placeOf_;
    std::vector<Id> freeIds_;
    TimerIdIndex byCallback_;      // every timer in the list
    TimerIdIndex byKey_;           // every timer in the list but the removed ones
    std::size_t removedCount_ = 0; // timers with key -1

    int walking_ = 0;
    // what Clear took from under a walk, freed when it ends
    std::vector<std::vector<Hot>> clearedHot_;
    std::vector<std::vector<Cold>> clearedCold_;
};

} // namespace Timing
