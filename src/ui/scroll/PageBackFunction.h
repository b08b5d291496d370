// The callback a paged list or pager calls when the page that came to rest changes; it gets the
// page's number. Shared by the page scroll and the paged loop list, so that one game-module
// handler serves both. Main thread only.
#pragma once

#include "platform/core/base/Callback.h"

namespace ZK_UIFramework::UI {

// Told the number of the page that is now selected.
using PageBackFunction = Engine::Callback<void(int index)>;

} // namespace ZK_UIFramework::UI
