// Where a line may break inside a paragraph: the break opportunities of ICU's line breaker
// (after spaces, between ideographs, after hyphens), plus a break on either side of every wide
// or fullwidth character, so that plain wrapping puts East Asian punctuation ("，", "。", "！")
// wherever it falls, line starts included; keeping such marks off a line start is a job for the
// components above. Never next to a glue character (U+00A0 no-break space, U+202F, U+2060,
// U+FEFF), never inside a surrogate pair and never before a combining mark.
//
// Opportunities are looked for only where a line overflows, from the overflow backwards, so a
// paragraph that fits costs nothing and one that wraps costs a look-up per line.
//
// One breaker per user (ICU's iterator is built once and reused). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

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

    // Starts on a paragraph; it must stay alive and unchanged while it is asked about.
    void SetParagraph(std::u16string_view paragraph);
    // The last position p with after < p <= at where a line may begin (a break between p - 1
    // and p), or `after` when there is none.
    size_t LastOpportunity(size_t after, size_t at);
    // True for a character that holds its neighbours on one line (U+00A0, U+202F, U+2060, ...).
    static bool IsGlue(char32_t character);

private:
    bool Excluded(size_t at) const;
    bool BesideWide(size_t at) const;
    // True when paragraph[from..at] is all letters, digits and marks: ICU breaks nowhere inside.
    bool WordBetween(size_t from, size_t at) const;

    std::unique_ptr<icu::BreakIterator> iterator_;
    std::u16string_view paragraph_;
    bool iteratorReady_ = false;
};

} // namespace Engine
