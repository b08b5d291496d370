// A group of frame timers: callbacks that run after a number of ticks of the group, a given number
// of times or forever. The group ticks once per frame; delays are frames scaled to the stage frame
// rate. Removing marks a timer; the next tick purges it.
//
// The timers are kept compact and indexed by callback and key (see FrameTimerStore.h), so adding
// and removing one costs the same at any size and a tick stays close to a plain loop over the
// callbacks. callList shows them in insertion order; change them through add and remove only.
#pragma once

#include "timing/FrameTimerStore.h"
#include "timing/KTW_FrameTimeItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

class KTW_FrameTimer {
public:
    using OnTick0 = KTW_FrameTimeItem::OnTick0;
    using OnTickEnd = KTW_FrameTimeItem::OnTickEnd;
    using OnTick2 = KTW_FrameTimeItem::OnTick2;

    // The timers in insertion order, including removed ones not yet purged, read-only.
    class CallList {
    public:
        explicit CallList(const Timing::FrameTimerStore& store) : store_(store) {}
        std::size_t size() const { return store_.Count(); }
        bool empty() const { return store_.Count() == 0; }
        // A copy of the timer at that place (below size()).
        KTW_FrameTimeItem operator[](std::size_t place) const { return store_.ItemAt(place); }

    private:
        const Timing::FrameTimerStore& store_;
    };

    // The callbacks of the group's live timers.
    std::unordered_map<OnTick0, bool, OnTick0::Hash> _itemDic;
    // The timers in insertion order, including removed ones not yet purged.
    const CallList callList{store_};
    // The key counter; keys start at 1.
    std::int32_t count = 0;
    // The frame rate add assumes when none is given.
    static inline std::int32_t DEFAULT_FRAME_RATE = 30;
    // The tick count of the group.
    std::int32_t elapsedTime = 0;
    // The frame rate that delays are scaled to.
    static inline std::int32_t STAGE_FRAME_RATE = 30;

    KTW_FrameTimer() = default;
    KTW_FrameTimer(const KTW_FrameTimer&) = delete;
    KTW_FrameTimer& operator=(const KTW_FrameTimer&) = delete;

    // Adds a timer, or refreshes the one with the same callback; returns its key (0: failed).
    std::int32_t add(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback,
                     OnTickEnd onOver = {}, std::int32_t frameRate = DEFAULT_FRAME_RATE);
    // Always appends a new timer at the stage frame rate without an end callback; returns its key.
    std::int32_t addLuaTimer(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback);
    // Marks the first timer with this callback as removed.
    void remove(const OnTick0& callback);
    // Warns like the other form; no timer holds such a callback.
    void remove(const OnTick2& callback);
    // Marks the first timer with this key as removed.
    void remove(std::int32_t key);
    // True when the callback belongs to a live timer of this group.
    bool hasFunction(const OnTick0& callback) const;
    // Any other object is never a live timer's callback.
    template <class T>
    bool hasFunction(const T& object) const
    {
        if constexpr (std::is_same_v<T, OnTick0>) return hasFunction(static_cast<const OnTick0&>(object));
        else return false;
    }
    // Forgets every callback and empties the list; the key counter and tick count stay.
    void dispose();
    // Logs how many timers in the list carry this name.
    void printKeyCount(const std::string& name) const;
    // One tick of the group (frameHandle calls it every frame).
    void enterFrameHandler();

private:
    void refresh(Timing::FrameTimerStore::Id id, std::int32_t delay, std::int32_t repeat);
    std::int32_t append(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback,
                        OnTickEnd onOver, std::int32_t frameRate, std::int32_t key);
    void walk();

    // the timers; callList only keeps a reference to it until it is read after construction
    Timing::FrameTimerStore store_;
    // counts dispose calls, so that a tick sees one made by a callback
    std::uint64_t disposals_ = 0;
};
