// Trimming and replace-all over UTF-8 text.
#include "text/TextScan.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace TextScan {

namespace {

// The code point at i (advancing i); invalid bytes read as a negative value.
UChar32 Next(std::string_view text, std::int32_t& i)
{
    UChar32 c;
    // U8_NEXT needs i below the length, which the caller checks. It moves past malformed bytes
    // too.
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, static_cast<std::int32_t>(text.size()), c);
    return c;
}

bool IsSpace(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

} // namespace

std::string_view Trim(std::string_view text)
{
    std::int32_t begin = 0, length = static_cast<std::int32_t>(text.size());
    while (begin < length) {
        std::int32_t i = begin;
        // begin moves only after a white-space character, so the first other one, malformed bytes
        // included, stays in the text.
        if (!IsSpace(Next(text, i))) break;
        begin = i;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t i = end;
        UChar32 c;
        // begin is the lower limit, so the backward scan cannot enter the part already trimmed.
        // For text that is all white space this loop does not run and the result is empty.
        U8_PREV(reinterpret_cast<const std::uint8_t*>(text.data()), begin, i, c);
        if (!IsSpace(c)) break;
        end = i;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

void ReplaceAllInto(std::string_view text, std::string_view from, std::string_view to, std::string& out)
{
    // out is emptied before text is read, so none of the views may point into it.
    out.clear();
    // An empty from would match at every position without advancing, and the loop would not end.
    if (from.empty()) {
        out.append(text);
        return;
    }
    std::size_t at = 0;
    while (true) {
        std::size_t hit = text.find(from, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        out.append(to);
        // The search resumes after the match, so inserted text is not scanned again: replacing
        // "aa" in "aaa" leaves the last "a".
        at = hit + from.size();
    }
    out.append(text.substr(at));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to, std::string& scratch)
{
    if (text.find(from) == std::string::npos) return;
    ReplaceAllInto(text, from, to, scratch);
    // The swap gives text the result and leaves its old storage in scratch for the next call to
    // reuse.
    text.swap(scratch);
}

} // namespace TextScan
