// The buses' callback type: an identity callback (see platform/core/base/Callback.h), so that a
// listener is removed by handing the same callback again. Two delegates compare equal exactly
// when they bind the same target object and the same method (or the same free function, or are
// copies of one wrapped callable).
#pragma once

#include "platform/core/base/Callback.h"

namespace Events {

template <class Signature>
using Delegate = Engine::Callback<Signature>;

} // namespace Events
