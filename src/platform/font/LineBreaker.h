// Where a line may break inside a paragraph: the break opportunities of ICU's line breaker
// (after spaces, between ideographs, after hyphens), plus a break on either side of every wide
// or fullwidth character, so that plain wrapping puts East Asian punctuation ("，", "。", "！")
// wherever it falls, line starts included; keeping such marks off a line start is a job for the
// components above. Never next to a glue character (U+00A0 no-break space, U+202F, U+2060,
// U+FEFF), never inside a surrogate pair and never before a combining mark.
//
// One breaker per user (ICU's iterator is built once and reused). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace Engine {

class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // Fills canStart with paragraph.size() flags: canStart[i] is 1 when a line may begin at code
    // unit i (a break between i - 1 and i); canStart[0] is 0.
    void FindOpportunities(std::u16string_view paragraph, std::vector<uint8_t>& canStart);

private:
    std::unique_ptr<icu::BreakIterator> iterator_;
};

} // namespace Engine
