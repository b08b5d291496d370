// ICU's line breaker over a paragraph, widened by the wide-character rule.
#include "platform/font/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

namespace Engine {

namespace {

bool IsWide(UChar32 c)
{
    int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

bool IsGlue(UChar32 c)
{
    int lb = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
    return lb == U_LB_GLUE || lb == U_LB_WORD_JOINER || lb == U_LB_ZWJ;
}

bool IsCombining(UChar32 c)
{
    int lb = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
    return lb == U_LB_COMBINING_MARK;
}

// The code point that starts at i, or the lone surrogate there.
UChar32 CodePointAt(std::u16string_view s, size_t i)
{
    char16_t c = s[i];
    if (U16_IS_LEAD(c) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) return U16_GET_SUPPLEMENTARY(c, s[i + 1]);
    return c;
}

// The code point that ends just before i.
UChar32 CodePointBefore(std::u16string_view s, size_t i)
{
    char16_t c = s[i - 1];
    if (U16_IS_TRAIL(c) && i >= 2 && U16_IS_LEAD(s[i - 2])) return U16_GET_SUPPLEMENTARY(s[i - 2], c);
    return c;
}

} // namespace

LineBreaker::LineBreaker()
{
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator_.reset();
}

LineBreaker::~LineBreaker() = default;

void LineBreaker::FindOpportunities(std::u16string_view paragraph, std::vector<uint8_t>& canStart)
{
    size_t n = paragraph.size();
    canStart.assign(n, 0);
    if (n < 2) return;

    if (iterator_) {
        UErrorCode status = U_ZERO_ERROR;
        UText text = UTEXT_INITIALIZER;
        utext_openUChars(&text, paragraph.data(), int64_t(n), &status);
        if (U_SUCCESS(status)) {
            iterator_->setText(&text, status);
            if (U_SUCCESS(status)) {
                for (int32_t at = iterator_->first(); at != icu::BreakIterator::DONE; at = iterator_->next())
                    if (at > 0 && size_t(at) < n) canStart[size_t(at)] = 1;
            }
        }
        // the iterator keeps a shallow clone pointing at the paragraph; it is always given new
        // text before it is used again
        utext_close(&text);
    }

    for (size_t i = 1; i < n; ++i) {
        if (U16_IS_TRAIL(paragraph[i]) && U16_IS_LEAD(paragraph[i - 1])) {
            canStart[i] = 0; // inside a surrogate pair
            continue;
        }
        UChar32 before = CodePointBefore(paragraph, i);
        UChar32 after = CodePointAt(paragraph, i);
        if (IsGlue(before) || IsGlue(after) || IsCombining(after)) {
            canStart[i] = 0;
            continue;
        }
        if (!canStart[i] && (IsWide(before) || IsWide(after)) && before != u' ' && after != u' ') canStart[i] = 1;
    }
}

} // namespace Engine
