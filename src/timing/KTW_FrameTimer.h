// A group of frame timers: callbacks that run after a number of ticks of the group, a given number
// of times or forever. The group ticks once per frame; delays are frames scaled to the stage frame
// rate. Removing marks a timer; the next tick purges it.
#pragma once

#include "timing/KTW_FrameTimeItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class KTW_FrameTimer {
public:
    using OnTick0 = KTW_FrameTimeItem::OnTick0;
    using OnTickEnd = KTW_FrameTimeItem::OnTickEnd;
    using OnTick2 = KTW_FrameTimeItem::OnTick2;

    // The callbacks of the group's live timers.
    std::unordered_map<OnTick0, bool, OnTick0::Hash> _itemDic;
    // The timers in insertion order, including removed ones not yet purged.
    std::vector<std::unique_ptr<KTW_FrameTimeItem>> callList;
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
    KTW_FrameTimeItem* firstWith(const OnTick0& callback) const;
    // false when the item is no longer in the list
    bool eraseItem(KTW_FrameTimeItem* item, std::size_t hint);

    // timers taken out while a tick is calling callbacks stay alive until the tick ends
    int walking_ = 0;
    std::vector<std::unique_ptr<KTW_FrameTimeItem>> retired_;
    // counts dispose calls, so that a tick sees one made by a callback
    std::uint64_t disposals_ = 0;
    friend struct FrameTimerWalk;
};
