// The timer groups of the process by name, frame-timer groups and seconds-timer groups in separate
// name spaces, all driven by one call per frame.
#pragma once

#include "timing/KTW_FrameTimer.h"
#include "timing/KTW_TimerFrame.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class KTW_FrameTimerManager {
public:
    // A group of either kind; groups are shared, so one forgotten by clear lives on with its holders.
    using Group = std::variant<std::shared_ptr<KTW_FrameTimer>, std::shared_ptr<KTW_TimerFrame>>;

    // The frame-timer groups by name.
    static inline std::unordered_map<std::string, std::shared_ptr<KTW_FrameTimer>> _dic;
    // The seconds-timer groups by name.
    static inline std::unordered_map<std::string, std::shared_ptr<KTW_TimerFrame>> _timerDic;
    // Every group of both kinds in creation order.
    static inline std::vector<Group> keyDic;
    // The position of frameHandle's walk over keyDic.
    static inline std::size_t _walkIndex = 0;

    // The frame-timer group of that name, made on first request.
    static std::shared_ptr<KTW_FrameTimer> getInstance(const std::string& name);
    // The seconds-timer group of that name, made on first request.
    static std::shared_ptr<KTW_TimerFrame> getTimer(const std::string& name);
    // Ticks every group once; the host calls it once every frame.
    static void frameHandle();
    // Forgets every group of both kinds (the groups themselves are not disposed).
    static void clear();
};
