// Percent-escaping of a value placed in a URL query, so that no value can end its parameter or
// add another one.
#pragma once

#include <string>

namespace Diagnostics {

// Every byte except the unreserved A-Z a-z 0-9 - _ . ~ becomes %XX (UTF-8 bytes, upper-case hex).
std::string EscapeDataString(const std::string& value);

} // namespace Diagnostics
