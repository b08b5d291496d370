// A group of frame timers: adding, refreshing, removing and the group tick.
#include "timing/KTW_FrameTimer.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"

namespace {
void RequireCallback(const KTW_FrameTimer::OnTick0& callback)
{
    if (!callback) throw Engine::ArgumentNullException("callback");
}
} // namespace

std::int32_t KTW_FrameTimer::append(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback,
                                    OnTickEnd onOver, std::int32_t frameRate, std::int32_t key)
{
    Timing::FrameTimerStore::Hot hot;
    hot.counter = KTW_FrameTimeItem::counterFor(delay, frameRate);
    hot.repeat = repeat;
    hot.key = key;
    hot.callback = std::move(callback);
    store_.Append(std::move(hot), Timing::FrameTimerStore::Cold{delay, frameRate, name, std::move(onOver)});
    return key;
}

void KTW_FrameTimer::refresh(Timing::FrameTimerStore::Id id, std::int32_t delay, std::int32_t repeat)
{
    // the same steps as KTW_FrameTimeItem::refresh, on the store's two halves
    Timing::FrameTimerStore::Cold& cold = store_.ColdOf(id);
    Timing::FrameTimerStore::Hot& hot = store_.HotOf(id);
    cold.delay = delay;
    hot.repeat = repeat;
    hot.counter = KTW_FrameTimeItem::counterFor(delay, cold.frameRate);
}

std::int32_t KTW_FrameTimer::add(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback,
                                 OnTickEnd onOver, std::int32_t frameRate)
{
    RequireCallback(callback);
    // every way through marks the callback live; whether it was live already picks the way
    auto [entry, inserted] = _itemDic.try_emplace(callback, true);
    entry->second = true;
    const bool wasLive = !inserted;
    if (wasLive) {
        auto found = store_.FirstWith(callback);
        if (!found) {
            Engine::Debug::Log("添加失败" + name);
            return 0;
        }
        refresh(*found, delay, repeat);
        Engine::Debug::Log("刷新2" + name);
        return store_.HotOf(*found).key;
    }

    const std::int32_t key = ++count;
    auto found = store_.FirstWith(callback);
    if (!found) return append(name, delay, repeat, std::move(callback), std::move(onOver), frameRate, key);
    // removed but not yet purged: the old timer comes back under the new key
    if (store_.HotOf(*found).key == -1) {
        Engine::Debug::Log("怎么会没移除的？" + name);
        store_.SetKey(*found, key);
    }
    refresh(*found, delay, repeat);
    Engine::Debug::Log("刷新1" + name);
    return store_.HotOf(*found).key;
}

std::int32_t KTW_FrameTimer::addLuaTimer(const std::string& name, std::int32_t delay, std::int32_t repeat,
                                         OnTick0 callback)
{
    RequireCallback(callback);
    // live like any other timer, so that hasFunction and remove see it
    _itemDic[callback] = true;
    return append(name, delay, repeat, std::move(callback), {}, -1, ++count);
}

void KTW_FrameTimer::remove(const OnTick0& callback)
{
    Engine::Debug::LogWarning("已准备弃用");
    if (auto found = store_.FirstWith(callback)) {
        store_.SetKey(*found, -1);
        _itemDic.erase(callback);
    }
}

void KTW_FrameTimer::remove(const OnTick2&) { Engine::Debug::LogWarning("已准备弃用"); }

void KTW_FrameTimer::remove(std::int32_t key)
{
    if (auto found = store_.WithKey(key)) {
        store_.SetKey(*found, -1);
        _itemDic.erase(store_.HotOf(*found).callback);
    }
}

bool KTW_FrameTimer::hasFunction(const OnTick0& callback) const
{
    auto found = _itemDic.find(callback);
    return found != _itemDic.end() && found->second;
}

void KTW_FrameTimer::dispose()
{
    ++disposals_;
    _itemDic.clear();
    store_.Clear();
}

void KTW_FrameTimer::printKeyCount(const std::string& name) const
{
    Engine::Debug::Log(name + " count:" + std::to_string(store_.CountNamed(name)));
}

void KTW_FrameTimer::enterFrameHandler()
{
    if (callList.empty()) return;
    ++elapsedTime;
    store_.BeginWalk();
    try {
        walk();
    } catch (...) {
        store_.EndWalk();
        throw;
    }
    store_.EndWalk();
}

void KTW_FrameTimer::walk()
{
    const std::uint64_t disposalsBefore = disposals_;
    const std::int32_t t = elapsedTime;
    // last to first; timers added meanwhile wait outside the walked ones, and neither array
    // moves until the walk ends, so a reference to a timer holds across its callback
    for (std::size_t i = store_.Walked(); i-- > 0;) {
        Timing::FrameTimerStore::Hot& timer = store_.WalkedHot(i);
        if (timer.ended) continue;
        if (timer.key == -1) {
            store_.End(timer.id);
            continue;
        }
        if (!KTW_FrameTimeItem::due(t, timer.lastTime, timer.counter)) continue;
        const Timing::FrameTimerStore::Cold& cold = store_.WalkedCold(i); // valid after a dispose too
        timer.callback();
        const bool disposed = disposals_ != disposalsBefore;
        // a tick run from inside the callback may have ended it already
        if (!timer.ended && timer.repeat > 0 && --timer.repeat == 0) {
            // a timer its own callback disposed is gone already, and its callback may belong to
            // a timer added since
            if (!disposed) {
                _itemDic.erase(timer.callback);
                store_.End(timer.id);
            }
            if (cold.onOver) cold.onOver();
        }
        // after a dispose the list holds only timers added since, which wait for the next tick
        if (disposed || disposals_ != disposalsBefore) break;
    }
}
