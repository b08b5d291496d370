// Which URLs the system browser may be asked to open. Link targets come from text that may
// come from outside, and a browser (or, on a phone, the system's URL dispatch) treats other
// schemes as commands: file: opens local files, intent: and custom schemes start other apps,
// javascript: runs script. So only absolute http and https URLs with a host go on.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// True for "http://host..." or "https://host..." (scheme in any case), with no white space,
// control characters or bytes outside printable ASCII and UTF-8.
bool IsBrowserUrl(std::string_view url);

// The URL as a log line may show it: control characters become "?", and it is cut after 200
// bytes, so that a hostile link cannot forge or flood log lines.
std::string PrintableUrl(std::string_view url);

} // namespace Engine
