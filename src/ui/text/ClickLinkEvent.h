// The event a hyperlink fires when one of its links is clicked: (link target, link text), both
// UTF-8. Listeners are added and removed by identity (platform/core/base/Event.h).
#pragma once

#include "platform/core/base/Event.h"

#include <string>

namespace Hyperlink {

using ClickLinkEvent = Engine::Event<const std::string&, const std::string&>;

} // namespace Hyperlink
