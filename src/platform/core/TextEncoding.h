// Conversions between UTF-8 (text in general) and UTF-16 (text whose positions and lengths count
// UTF-16 code units). Invalid sequences become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// UTF-8 to UTF-16.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace Engine
