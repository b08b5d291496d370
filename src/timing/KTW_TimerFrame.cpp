// A group of seconds timers: adding, removing, the once-a-second clock check and the group tick.
#include "timing/KTW_TimerFrame.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/base/Exceptions.h"

// Marks a tick in progress; when the outermost one ends, timers taken out during it are freed.
struct TimerFrameWalk {
    explicit TimerFrameWalk(KTW_TimerFrame& group) : group(group) { ++group.walking_; }
    ~TimerFrameWalk()
    {
        if (--group.walking_ == 0) group.retired_.clear();
    }
    KTW_TimerFrame& group;
};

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
    for (std::size_t i = callList.size(); i-- > 0;) {
        if (callList.empty()) break;
        if (i >= callList.size()) continue; // a callback shortened the list
        KTW_TimeFrameItem* item = callList[i].get();
        if (!item->exec(elapsedTime)) continue;
        if (item->repeat > 0) {
            --item->repeat;
            if (item->repeat == 0) {
                // only if its own callback did not take it out already; looked for by serial
                // number, since a callback that removed an earlier timer moved it down the list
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
