// The message that a notifier hands to its subscribers.
#pragma once

#include "events/EnumValue.h"

#include <any>
#include <vector>

namespace Notify {

struct Notification {
    EnumValue Type;               // the notification type
    std::vector<std::any> Params; // the sender's data
    void* Target = nullptr;       // the target object of the sending notifier
};

} // namespace Notify
