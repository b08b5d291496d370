// The timers' callback type: an identity callback (see platform/core/base/Callback.h), so that a
// timer can be found, refreshed and removed by handing the same callback again. The tag keeps
// callback kinds of one signature apart (a tick callback never equals an end callback).
#pragma once

#include "platform/core/base/Callback.h"

namespace Timing {

template <class Signature, class Tag = void>
using TimerCallback = Engine::Callback<Signature, Tag>;

} // namespace Timing
