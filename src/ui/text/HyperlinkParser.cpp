// The link search over ICU's regular expressions, with its step limits.
#include "ui/text/HyperlinkParser.h"

#include "platform/core/Debug.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace Hyperlink {

namespace {

// ICU keeps backtracking state on a heap stack of its own; a pattern that needs more than this
// for one match is stopped like one that runs too long.
constexpr int32_t BacktrackStackBytes = 1 << 20;

// Counts the time-limit units of every search of one text, and stops the search that runs out.
struct StepBudget {
    int32_t unitsLeft = 0;
    bool spent = false;
};

UBool U_CALLCONV CountStep(const void* context, int32_t /*steps*/)
{
    auto* budget = static_cast<StepBudget*>(const_cast<void*>(context));
    if (--budget->unitsLeft > 0) return true;
    budget->spent = true;
    return false;
}

bool StoppedEarly(UErrorCode status)
{
    return status == U_REGEX_TIME_OUT || status == U_REGEX_STOPPED_BY_CALLER || status == U_REGEX_STACK_OVERFLOW;
}

} // namespace

struct HyperlinkParser::Compiled {
    std::string source;
    std::unique_ptr<icu::RegexPattern> regex; // null when the source is not a valid expression
    std::unique_ptr<icu::RegexMatcher> matcher;
    std::unique_ptr<icu::RegexMatcher> recheck; // for the second match against the matched text

    explicit Compiled(const std::string& pattern) : source(pattern)
    {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where{};
        regex.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), UREGEX_DOTALL, where, status));
        if (U_SUCCESS(status)) matcher.reset(regex->matcher(status));
        if (U_SUCCESS(status)) recheck.reset(regex->matcher(status));
        for (icu::RegexMatcher* m : {matcher.get(), recheck.get()}) {
            if (U_SUCCESS(status) && m) {
                m->setTimeLimit(StepLimitPerMatch, status);
                m->setStackLimit(BacktrackStackBytes, status);
            }
        }
        if (U_FAILURE(status)) {
            Engine::Debug::LogError("Link pattern is not a valid regular expression (" +
                                    std::string(u_errorName(status)) + " at offset " + std::to_string(where.offset) +
                                    "): " + pattern);
            regex.reset();
            matcher.reset();
            recheck.reset();
        }
    }
};

HyperlinkParser::HyperlinkParser() = default;
HyperlinkParser::~HyperlinkParser() = default;

HyperlinkParser::Compiled* HyperlinkParser::CompiledFor(const std::string& pattern)
{
    for (auto& entry : compiled_) {
        if (entry->source == pattern) return entry.get();
    }
    // a few patterns per text at most; forget the oldest when the list has been edited a lot
    constexpr size_t kept = 16;
    if (compiled_.size() >= kept) compiled_.erase(compiled_.begin());
    compiled_.push_back(std::make_unique<Compiled>(pattern));
    return compiled_.back().get();
}

void HyperlinkParser::Parse(std::u16string_view text, const std::vector<RegexPattern>& patterns, ParseResult& result)
{
    result.Links.clear();
    result.Stopped = false;
    if (text.size() > size_t(INT32_MAX)) return;
    // read-only aliases: ICU reads the text where it is
    const icu::UnicodeString whole(false, text.data(), static_cast<int32_t>(text.size()));
    StepBudget budget{StepBudgetPerText, false};

    for (const RegexPattern& pattern : patterns) {
        if (budget.spent) {
            result.Stopped = true;
            break;
        }
        Compiled* compiled = CompiledFor(pattern.pattern);
        if (!compiled->regex) continue;
        icu::RegexMatcher& matcher = *compiled->matcher;
        icu::RegexMatcher& recheck = *compiled->recheck;
        UErrorCode status = U_ZERO_ERROR;
        matcher.setMatchCallback(CountStep, &budget, status);
        recheck.setMatchCallback(CountStep, &budget, status);
        matcher.reset(whole);

        const std::optional<Engine::Color> color = pattern.overwriteColor ? std::optional<Engine::Color>(pattern.color)
                                                                          : std::nullopt;
        while (U_SUCCESS(status) && matcher.find(status)) {
            const int32_t start = matcher.start(status);
            const int32_t end = matcher.end(status);
            if (U_FAILURE(status)) break;
            ParsedLink link;
            link.StartIndex = start;
            link.Length = end - start;
            link.Color = color;

            const icu::UnicodeString matched(false, text.data() + start, end - start);
            recheck.reset(matched);
            UErrorCode recheckStatus = U_ZERO_ERROR;
            if (recheck.find(recheckStatus) && U_SUCCESS(recheckStatus)) {
                std::u16string target;
                UErrorCode groupStatus = U_ZERO_ERROR;
                if (matcher.groupCount() >= 1) {
                    const int32_t groupStart = matcher.start(1, groupStatus);
                    const int32_t groupEnd = matcher.end(1, groupStatus);
                    // a group that took no part in the match starts at -1: its text is empty
                    if (U_SUCCESS(groupStatus) && groupStart >= 0) {
                        target.assign(text.substr(size_t(groupStart), size_t(groupEnd - groupStart)));
                    }
                }
                link.Link = std::move(target);
                link.Text = std::u16string(text.substr(size_t(start), size_t(end - start)));
            } else if (StoppedEarly(recheckStatus)) {
                result.Stopped = true;
            }
            result.Links.push_back(std::move(link));
            if (budget.spent) break;
        }
        // the matchers still point at this call's text: the next call resets them before use
        if (StoppedEarly(status) || budget.spent) result.Stopped = true;
    }
}

} // namespace Hyperlink
