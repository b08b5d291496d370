// A group of seconds timers: adding, removing, the once-a-second clock check and the group tick.
#include "timing/KTW_TimerFrame.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/base/Exceptions.h"

#include <algorithm>

// Marks a tick in progress; when the outermost one ends, timers taken out during it are freed.
struct TimerFrameWalk {
    explicit TimerFrameWalk(KTW_TimerFrame& group) : group(group) { ++group.walking_; }
    ~TimerFrameWalk()
    {
        if (--group.walking_ == 0) group.retired_.clear();
    }
    KTW_TimerFrame& group;
};

namespace {
// Whether the timer with serial a is to be passed over in a walk that began when firstNew was the
// next serial and has come down to serial below: made during the walk, or not before below.
// Serials are counted back from firstNew, so that they may wrap around.
bool PassedOver(std::uint32_t a, std::uint32_t below, std::uint32_t firstNew)
{
    const std::uint32_t back = firstNew - a;
    if (back == 0 || back > 0x80000000u) return true;
    return back <= std::uint32_t(firstNew - below);
}
} // namespace

KTW_TimerFrame::KTW_TimerFrame() : lastTime(static_cast<float>(Engine::Time::RealTimeSinceStartUp())) {}

void KTW_TimerFrame::retireAt(std::size_t at)
{
    if (walking_ > 0) retired_.push_back(std::move(callList[at]));
    callList.erase(callList.begin() + static_cast<std::ptrdiff_t>(at));
}

void KTW_TimerFrame::add(float delay, std::int32_t repeat, OnTick0 callback, OnTick0 onOver)
{
    if (!callback) throw Engine::ArgumentNullException("callback");
    for (const auto& item : callList) {
        if (item->callback == callback) {
            Engine::Debug::LogError("计时器已存在，添加失败，请先移除再添加");
            return;
        }
    }
    auto item = std::make_unique<KTW_TimeFrameItem>();
    item->callback = std::move(callback);
    item->delay = delay;
    item->onOver = std::move(onOver);
    item->repeat = repeat;
    callList.push_back(std::move(item));
}

void KTW_TimerFrame::remove(const OnTick0& callback)
{
    for (std::size_t at = 0; at < callList.size(); ++at) {
        if (callList[at]->callback == callback) {
            retireAt(at);
            return;
        }
    }
}

void KTW_TimerFrame::dispose()
{
    if (walking_ > 0)
        for (auto& item : callList) retired_.push_back(std::move(item));
    callList.clear();
}

void KTW_TimerFrame::onTimer()
{
    const double now = Engine::Time::RealTimeSinceStartUp();
    if (now - lastTime <= 1.0) return;
    lastTime = static_cast<float>(now);
    timerHandler();
}

void KTW_TimerFrame::timerHandler()
{
    if (callList.empty()) return;
    ++elapsedTime;
    TimerFrameWalk walk(*this);
    // Serial numbers grow along the list, so the walk goes by them rather than by place: a callback
    // that removes earlier timers moves the rest down, and one that empties the group and adds
    // timers puts new ones where old ones were. Each timer there at the start is checked once;
    // those added during the tick carry newer serial numbers and wait for the next one.
    const std::uint32_t firstNew = KTW_TimeFrameItem::TIME_FRAME_INDEX;
    std::size_t i = callList.size();
    std::uint32_t below = firstNew; // the next timer checked is the last one before this serial
    while (true) {
        if (callList.empty()) break;
        i = std::min(i, callList.size());
        while (i > 0 && PassedOver(callList[i - 1]->index, below, firstNew)) --i;
        if (i == 0) break;
        KTW_TimeFrameItem* item = callList[--i].get();
        below = item->index;
        if (!item->exec(elapsedTime)) continue;
        if (item->repeat > 0) {
            --item->repeat;
            if (item->repeat == 0) {
                // only if its own callback did not take it out already
                for (std::size_t at = 0; at < callList.size(); ++at) {
                    if (callList[at]->index == item->index) {
                        retireAt(at);
                        break;
                    }
                }
                if (item->onOver) item->onOver();
            }
        }
    }
}
