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

bool LineBreaker::IsGlue(char32_t character)
{
    int lb = u_getIntPropertyValue(UChar32(character), UCHAR_LINE_BREAK);
    return lb == U_LB_GLUE || lb == U_LB_WORD_JOINER || lb == U_LB_ZWJ;
}

LineBreaker::LineBreaker()
{
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator_.reset();
}

LineBreaker::~LineBreaker() = default;

void LineBreaker::SetParagraph(std::u16string_view paragraph)
{
    paragraph_ = paragraph;
    iteratorReady_ = false;
    if (!iterator_ || paragraph.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUChars(&text, paragraph.data(), int64_t(paragraph.size()), &status);
    if (U_SUCCESS(status)) {
        // the iterator keeps a shallow clone pointing at the paragraph
        iterator_->setText(&text, status);
        iteratorReady_ = U_SUCCESS(status);
    }
    utext_close(&text);
}

bool LineBreaker::Excluded(size_t at) const
{
    if (U16_IS_TRAIL(paragraph_[at]) && U16_IS_LEAD(paragraph_[at - 1])) return true; // inside a pair
    UChar32 before = CodePointBefore(paragraph_, at);
    UChar32 after = CodePointAt(paragraph_, at);
    return IsGlue(char32_t(before)) || IsGlue(char32_t(after)) || IsCombining(after);
}

bool LineBreaker::BesideWide(size_t at) const
{
    UChar32 before = CodePointBefore(paragraph_, at);
    UChar32 after = CodePointAt(paragraph_, at);
    return before != u' ' && after != u' ' && (IsWide(before) || IsWide(after));
}

bool LineBreaker::WordBetween(size_t from, size_t at) const
{
    // letters, digits and their marks never break among themselves in ICU's rules, so a stretch
    // of them holds no boundary worth asking ICU for
    for (size_t p = from; p <= at; ++p) {
        int lb = u_getIntPropertyValue(paragraph_[p], UCHAR_LINE_BREAK);
        if (lb != U_LB_ALPHABETIC && lb != U_LB_NUMERIC && lb != U_LB_HEBREW_LETTER && lb != U_LB_COMBINING_MARK)
            return false;
    }
    return true;
}

size_t LineBreaker::LastOpportunity(size_t after, size_t at)
{
    if (at >= paragraph_.size()) at = paragraph_.size() - 1;
    size_t best = after;
    // beside a wide character: the nearest one backwards
    for (size_t p = at; p > after; --p) {
        if (BesideWide(p) && !Excluded(p)) {
            best = p;
            break;
        }
    }
    // ICU's latest boundary that is no later, and not beside glue (none can beat `at` itself)
    if (iteratorReady_ && best != at && !WordBetween(best, at)) {
        for (int32_t b = iterator_->preceding(int32_t(at + 1)); b != icu::BreakIterator::DONE && size_t(b) > best;
             b = iterator_->previous()) {
            if (!Excluded(size_t(b))) {
                best = size_t(b);
                break;
            }
        }
    }
    return best;
}

} // namespace Engine
