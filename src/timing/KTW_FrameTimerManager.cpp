// The named timer groups and the once-per-frame drive of all of them.
#include "timing/KTW_FrameTimerManager.h"

std::shared_ptr<KTW_FrameTimer> KTW_FrameTimerManager::getInstance(const std::string& name)
{
    auto& group = _dic[name];
    if (!group) {
        group = std::make_shared<KTW_FrameTimer>();
        keyDic.emplace_back(group);
    }
    return group;
}

std::shared_ptr<KTW_TimerFrame> KTW_FrameTimerManager::getTimer(const std::string& name)
{
    auto& group = _timerDic[name];
    if (!group) {
        group = std::make_shared<KTW_TimerFrame>();
        keyDic.emplace_back(group);
    }
    return group;
}

void KTW_FrameTimerManager::frameHandle()
{
    // by index against the current length: groups made during the walk are handled in it too
    for (_walkIndex = 0; _walkIndex < keyDic.size(); ++_walkIndex) {
        // a copy keeps the group alive even if a callback clears the registry
        Group group = keyDic[_walkIndex];
        if (auto* frames = std::get_if<std::shared_ptr<KTW_FrameTimer>>(&group)) (*frames)->enterFrameHandler();
        else std::get<std::shared_ptr<KTW_TimerFrame>>(group)->onTimer();
    }
}

void KTW_FrameTimerManager::clear()
{
    _dic.clear();
    _timerDic.clear();
    keyDic.clear();
}
