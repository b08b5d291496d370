// A regular expression asked about one character at a time: "does the one-character string
// made of c contain a match?", as the wrapping components test for punctuation. The expression
// is compiled once and again only when its text changes. A text that is not a valid expression
// is logged as an error once and matches nothing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexMatcher;
U_NAMESPACE_END

namespace ZK_UIFramework::UI {

class CharacterPattern {
public:
    CharacterPattern();
    ~CharacterPattern();
    CharacterPattern(const CharacterPattern&) = delete;
    CharacterPattern& operator=(const CharacterPattern&) = delete;

    // Uses the expression (UTF-8) from now on; the same text as before keeps the compiled one.
    void SetPattern(const std::string& pattern);
    // True when the expression finds a match in the one-character string of c.
    bool Matches(char16_t c);

private:
    std::string pattern_;
    bool compiled_ = false;
    std::unique_ptr<icu::RegexMatcher> matcher_; // null for an invalid expression
};

} // namespace ZK_UIFramework::UI
