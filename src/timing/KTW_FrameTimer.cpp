// A group of frame timers: adding, refreshing, removing and the group tick.
#include "timing/KTW_FrameTimer.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"

// Marks a tick in progress; when the outermost one ends, timers taken out during it are freed.
struct FrameTimerWalk {
    explicit FrameTimerWalk(KTW_FrameTimer& group) : group(group) { ++group.walking_; }
    ~FrameTimerWalk()
    {
        if (--group.walking_ == 0) group.retired_.clear();
    }
    KTW_FrameTimer& group;
};

namespace {
void RequireCallback(const KTW_FrameTimer::OnTick0& callback)
{
    if (!callback) throw Engine::ArgumentNullException("callback");
}
} // namespace

KTW_FrameTimeItem* KTW_FrameTimer::firstWith(const OnTick0& callback) const
{
    for (const auto& item : callList)
        if (item->callback == callback) return item.get();
    return nullptr;
}

bool KTW_FrameTimer::eraseItem(KTW_FrameTimeItem* item, std::size_t hint)
{
    std::size_t at = hint;
    if (at >= callList.size() || callList[at].get() != item) {
        for (at = 0; at < callList.size() && callList[at].get() != item; ++at) {}
        if (at == callList.size()) return false;
    }
    if (walking_ > 0) retired_.push_back(std::move(callList[at]));
    callList.erase(callList.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

std::int32_t KTW_FrameTimer::add(const std::string& name, std::int32_t delay, std::int32_t repeat, OnTick0 callback,
                                 OnTickEnd onOver, std::int32_t frameRate)
{
    RequireCallback(callback);
    if (_itemDic.count(callback)) {
        KTW_FrameTimeItem* found = firstWith(callback);
        if (!found) {
            Engine::Debug::Log("添加失败" + name);
            _itemDic[callback] = true;
            return 0;
        }
        found->refresh(delay, repeat);
        Engine::Debug::Log("刷新2" + name);
        _itemDic[callback] = true;
        return found->key;
    }

    const std::int32_t key = ++count;
    KTW_FrameTimeItem* found = firstWith(callback);
    if (!found) {
        _itemDic[callback] = true;
        auto item = std::make_unique<KTW_FrameTimeItem>();
        item->callback = std::move(callback);
        item->frameRate = frameRate;
        item->counter = KTW_FrameTimeItem::counterFor(delay, frameRate);
        item->delay = delay;
        item->key = key;
        item->name = name;
        item->onOver = std::move(onOver);
        item->repeat = repeat;
        callList.push_back(std::move(item));
        return key;
    }
    // removed but not yet purged: the old timer comes back under the new key
    if (found->key == -1) {
        Engine::Debug::Log("怎么会没移除的？" + name);
        found->key = key;
    }
    found->refresh(delay, repeat);
    Engine::Debug::Log("刷新1" + name);
    _itemDic[callback] = true;
    return found->key;
}

std::int32_t KTW_FrameTimer::addLuaTimer(const std::string& name, std::int32_t delay, std::int32_t repeat,
                                         OnTick0 callback)
{
    RequireCallback(callback);
    const std::int32_t key = ++count;
    // live like any other timer, so that hasFunction and remove see it
    _itemDic[callback] = true;
    auto item = std::make_unique<KTW_FrameTimeItem>();
    item->callback = std::move(callback);
    item->frameRate = -1;
    item->counter = KTW_FrameTimeItem::counterFor(delay, -1);
    item->delay = delay;
    item->key = key;
    item->name = name;
    item->repeat = repeat;
    callList.push_back(std::move(item));
    return key;
}

void KTW_FrameTimer::remove(const OnTick0& callback)
{
    Engine::Debug::LogWarning("已准备弃用");
    if (KTW_FrameTimeItem* found = firstWith(callback)) {
        found->key = -1;
        _itemDic.erase(callback);
    }
}

void KTW_FrameTimer::remove(const OnTick2&)
{
    Engine::Debug::LogWarning("已准备弃用");
}

void KTW_FrameTimer::remove(std::int32_t key)
{
    for (const auto& item : callList) {
        if (item->key == key) {
            item->key = -1;
            _itemDic.erase(item->callback);
            return;
        }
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
    if (walking_ > 0)
        for (auto& item : callList) retired_.push_back(std::move(item));
    callList.clear();
}

void KTW_FrameTimer::printKeyCount(const std::string& name) const
{
    int matching = 0;
    for (const auto& item : callList)
        if (item->name == name) ++matching;
    Engine::Debug::Log(name + " count:" + std::to_string(matching));
}

void KTW_FrameTimer::enterFrameHandler()
{
    if (callList.empty()) return;
    ++elapsedTime;
    FrameTimerWalk walk(*this);
    const std::uint64_t disposalsBefore = disposals_;
    // last to first, so that purging an entry does not skip the next one; a callback only ever
    // takes out its own timer or, by dispose, all of them
    for (std::size_t i = callList.size(); i-- > 0;) {
        if (callList.empty()) break;
        if (i >= callList.size()) continue; // a tick run from inside a callback purged entries
        KTW_FrameTimeItem* item = callList[i].get();
        if (item->callback && item->key == -1) {
            eraseItem(item, i);
            continue;
        }
        if (item->exec(elapsedTime) && item->repeat > 0) {
            --item->repeat;
            if (item->repeat == 0) {
                // a timer its own callback disposed is gone already, and its callback may belong
                // to a timer added since
                if (eraseItem(item, i)) _itemDic.erase(item->callback);
                if (item->onOver) item->onOver();
            }
        }
        // after a dispose the list holds only timers added since, which wait for the next tick
        if (disposals_ != disposalsBefore) break;
    }
}
