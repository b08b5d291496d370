// The compact timer list of a frame-timer group: places, indexes, marking and compaction.
#include "timing/FrameTimerStore.h"

#include <algorithm>
#include <utility>

namespace Timing {

namespace {

constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;

// The callback's hash, mixed so that its low bits spread (the index picks slots by them).
std::uint32_t HashOf(const FrameTimerStore::OnTick0& callback)
{
    std::uint64_t h = FrameTimerStore::OnTick0::Hash()(callback);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// Keys count up; multiplied, consecutive keys spread over the index instead of filling one long
// run of slots that every removal would have to shift through.
std::uint32_t HashOf(std::int32_t key) { return static_cast<std::uint32_t>(key) * 0x9E3779B1u; }

} // namespace

FrameTimerStore::Where FrameTimerStore::Locate(Id id)
{
    const std::size_t place = placeOf_[id];
    if (place < walked_.size()) return {&walked_[place], &walkedCold_[place]};
    return {&pending_[place - walked_.size()], &pendingCold_[place - walked_.size()]};
}

const FrameTimerStore::Hot& FrameTimerStore::HotAtPlace(std::size_t place) const
{
    return place < walked_.size() ? walked_[place] : pending_[place - walked_.size()];
}

KTW_FrameTimeItem FrameTimerStore::ItemAt(std::size_t place) const
{
    // ended timers keep their places until the walk ends: count past them
    std::size_t at = place;
    if (endedCount_ > 0) {
        std::size_t live = 0;
        for (at = 0; at < walked_.size(); ++at) {
            if (walked_[at].ended) continue;
            if (live++ == place) break;
        }
        if (at == walked_.size()) at += place - live;
    }
    const bool walkedPlace = at < walked_.size();
    const Hot& hot = walkedPlace ? walked_[at] : pending_[at - walked_.size()];
    const Cold& cold = walkedPlace ? walkedCold_[at] : pendingCold_[at - walked_.size()];
    KTW_FrameTimeItem item;
    item.callback = hot.callback;
    item.counter = hot.counter;
    item.delay = cold.delay;
    item.frameRate = cold.frameRate;
    item.key = hot.key;
    item.lastTime = hot.lastTime;
    item.name = cold.name;
    item.onOver = cold.onOver;
    item.repeat = hot.repeat;
    return item;
}

std::size_t FrameTimerStore::CountNamed(const std::string& name) const
{
    std::size_t matching = 0;
    for (std::size_t at = 0; at < walked_.size(); ++at)
        if (!walked_[at].ended && walkedCold_[at].name == name) ++matching;
    for (const Cold& cold : pendingCold_)
        if (cold.name == name) ++matching;
    return matching;
}

FrameTimerStore::Id FrameTimerStore::Append(Hot hot, Cold cold)
{
    Id id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<Id>(placeOf_.size());
        placeOf_.push_back(kNoPlace);
    }
    hot.id = id;
    hot.ended = false;
    placeOf_[id] = static_cast<std::uint32_t>(walked_.size() + pending_.size());

    byCallback_.Insert(HashOf(hot.callback), id);
    if (hot.key == -1) ++removedCount_;
    else byKey_.Insert(HashOf(hot.key), id);

    if (walking_ > 0) {
        pending_.push_back(std::move(hot));
        pendingCold_.push_back(std::move(cold));
    } else {
        walked_.push_back(std::move(hot));
        walkedCold_.push_back(std::move(cold));
    }
    return id;
}

std::optional<FrameTimerStore::Id> FrameTimerStore::FirstWith(const OnTick0& callback) const
{
    // several timers carry one callback only when addLuaTimer added it again: the first in the
    // list is the one with the lowest place
    std::optional<Id> first;
    byCallback_.FindIf(HashOf(callback), [&](Id id) {
        if (HotAtPlace(placeOf_[id]).callback == callback && (!first || placeOf_[id] < placeOf_[*first])) first = id;
        return false;
    });
    return first;
}

std::optional<FrameTimerStore::Id> FrameTimerStore::WithKey(std::int32_t key) const
{
    if (key == -1) {
        // removed timers are few and short-lived (purged on the next tick): no index for them
        if (removedCount_ == 0) return std::nullopt;
        for (std::size_t place = 0; place < walked_.size() + pending_.size(); ++place) {
            const Hot& hot = HotAtPlace(place);
            if (!hot.ended && hot.key == -1) return hot.id;
        }
        return std::nullopt;
    }
    return byKey_.FindIf(HashOf(key), [&](Id id) { return HotAtPlace(placeOf_[id]).key == key; });
}

void FrameTimerStore::SetKey(Id id, std::int32_t key)
{
    Hot& hot = HotOf(id);
    if (hot.key == key) return;
    if (hot.key == -1) --removedCount_;
    else byKey_.Erase(HashOf(hot.key), id);
    hot.key = key;
    if (key == -1) ++removedCount_;
    else byKey_.Insert(HashOf(key), id);
}

void FrameTimerStore::Forget(const Hot& hot)
{
    if (hot.key == -1) --removedCount_;
    else byKey_.Erase(HashOf(hot.key), hot.id);
    byCallback_.Erase(HashOf(hot.callback), hot.id);
}

void FrameTimerStore::End(Id id)
{
    const std::size_t place = placeOf_[id];
    Hot& hot = HotOf(id);
    Forget(hot);
    if (place >= walked_.size()) {
        // a timer added during the walk: nothing runs it yet, so it can go at once
        const std::size_t at = place - walked_.size();
        freeIds_.push_back(id);
        placeOf_[id] = kNoPlace;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(at));
        pendingCold_.erase(pendingCold_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t later = at; later < pending_.size(); ++later) --placeOf_[pending_[later].id];
        return;
    }
    hot.ended = true;
    ++endedCount_;
    if (walking_ == 0) Compact();
}

void FrameTimerStore::Clear()
{
    if (walking_ > 0) {
        // the walk may be inside a callback stored here: keep the arrays whole until it ends
        clearedHot_.push_back(std::move(walked_));
        clearedCold_.push_back(std::move(walkedCold_));
    }
    walked_.clear();
    walkedCold_.clear();
    pending_.clear();
    pendingCold_.clear();
    endedCount_ = 0;
    placeOf_.clear();
    freeIds_.clear();
    byCallback_.Clear();
    byKey_.Clear();
    removedCount_ = 0;
}

void FrameTimerStore::EndWalk()
{
    if (--walking_ > 0) return;
    // the timers added meanwhile already have the places that follow the walked ones
    for (std::size_t at = 0; at < pending_.size(); ++at) {
        walked_.push_back(std::move(pending_[at]));
        walkedCold_.push_back(std::move(pendingCold_[at]));
    }
    pending_.clear();
    pendingCold_.clear();
    if (endedCount_ > 0) Compact();
    clearedHot_.clear();
    clearedCold_.clear();
}

void FrameTimerStore::Compact()
{
    std::size_t kept = 0;
    for (std::size_t at = 0; at < walked_.size(); ++at) {
        if (walked_[at].ended) {
            freeIds_.push_back(walked_[at].id);
            placeOf_[walked_[at].id] = kNoPlace;
            continue;
        }
        if (kept != at) {
            walked_[kept] = std::move(walked_[at]);
            walkedCold_[kept] = std::move(walkedCold_[at]);
            placeOf_[walked_[kept].id] = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    walked_.resize(kept);
    walkedCold_.resize(kept);
    endedCount_ = 0;
}

} // namespace Timing
