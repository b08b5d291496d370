// One-character tests through ICU's regular expressions.
#include "ui/text/CharacterPattern.h"

#include "platform/core/Debug.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace ZK_UIFramework::UI {

CharacterPattern::CharacterPattern() = default;
CharacterPattern::~CharacterPattern() = default;

void CharacterPattern::SetPattern(const std::string& pattern)
{
    if (compiled_ && pattern == pattern_) return;
    pattern_ = pattern;
    compiled_ = true;
    UErrorCode status = U_ZERO_ERROR;
    matcher_ = std::make_unique<icu::RegexMatcher>(icu::UnicodeString::fromUTF8(pattern), 0, status);
    if (U_FAILURE(status)) {
        Engine::Debug::LogError("Punctuation pattern is not a valid regular expression (" +
                                std::string(u_errorName(status)) + "): " + pattern);
        matcher_.reset();
    }
}

bool CharacterPattern::Matches(char16_t c)
{
    if (!matcher_) return false;
    // the matcher keeps a reference to its input, so the string lives with the call
    const icu::UnicodeString one(c);
    matcher_->reset(one);
    UErrorCode status = U_ZERO_ERROR;
    return matcher_->find(status) && U_SUCCESS(status);
}

} // namespace ZK_UIFramework::UI
