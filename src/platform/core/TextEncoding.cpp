// UTF-8 and UTF-16 conversions over ICU.
#include "platform/core/TextEncoding.h"

#include <unicode/ustring.h>

namespace Engine {

// Both conversions size a buffer for the worst case, let ICU fill it in one pass and trim it to
// the length ICU reports. Empty input and an ICU failure both give an empty string.
std::u16string Utf8ToUtf16(std::string_view text)
{
    if (text.empty()) return {};
    std::u16string out(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    if (text.empty()) return {};
    // A UTF-16 unit needs at most three bytes; a surrogate pair takes four for its two units,
    // within 2 * 3.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

} // namespace Engine
