// Percent-escaping of query values.
#include "diagnostics/UrlEscape.h"

namespace Diagnostics {

// Builds the result byte by byte in one pass: unreserved bytes are copied and the others grow to
// three characters, which the reserve allows for.
std::string EscapeDataString(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned keeps the table index positive: byte 0xE9 gives 14 and 9, written %E9.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace Diagnostics
