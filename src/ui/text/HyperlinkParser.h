// Finds the links of a text with a list of link patterns: each pattern in list order, its
// matches in text order, "." matching line feeds too. For a match, the pattern is matched once
// more against the matched text alone; when that succeeds the link has a target (group 1 of the
// match, "" when the pattern has no such group) and a text (the whole match), otherwise it has
// neither. Positions and lengths count UTF-16 code units of the text, markup included.
//
// The text may come from outside (chat, mail, server notices), and a backtracking pattern can
// take time that grows with the square of the text or worse: the default pattern's lazy label
// scans to the text's end from every unclosed "<a href=...>". So the work is bounded: one search
// for a match stops after StepLimitPerMatch of ICU's time-limit units (each about 10 000 steps
// of its match engine, the same count on every machine), and all searches of one text together
// after StepBudgetPerText; a pattern whose search stops yields the links found before, and the
// later patterns still run while budget is left. The result says when a search stopped.
//
// Patterns are compiled once and kept while the list holds the same texts. A pattern that is
// not a valid expression is logged as an error once and finds nothing. Main thread only.
#pragma once

#include "ui/text/RegexPattern.h"

#include "platform/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hyperlink {

// A link as a pattern found it, before it becomes a LinkInfo.
struct ParsedLink {
    int32_t StartIndex = 0;
    int32_t Length = 0;
    std::optional<std::u16string> Link; // with Text: both set, or neither
    std::optional<std::u16string> Text;
    std::optional<Engine::Color> Color; // the pattern's colour when it recolours glyphs
};

struct ParseResult {
    std::vector<ParsedLink> Links;
    // a search took too many steps and ended early: later links of that pattern are missing
    bool Stopped = false;
};

class HyperlinkParser {
public:
    // ICU's time-limit units (about 10 000 match-engine steps each, some 0.4 ms on a desktop
    // core) for one search for a match, and for all searches of one text. A 10 000-character
    // text with 100 ordinary links needs less than one unit altogether; a label of 10 000
    // characters about three.
    static constexpr int32_t StepLimitPerMatch = 5;
    static constexpr int32_t StepBudgetPerText = 10;

    HyperlinkParser();
    ~HyperlinkParser();
    HyperlinkParser(const HyperlinkParser&) = delete;
    HyperlinkParser& operator=(const HyperlinkParser&) = delete;

    // Finds the links of every pattern in the text (see above) into `result`, which is emptied
    // first.
    void Parse(std::u16string_view text, const std::vector<RegexPattern>& patterns, ParseResult& result);

private:
    struct Compiled;
    Compiled* CompiledFor(const std::string& pattern);

    std::vector<std::unique_ptr<Compiled>> compiled_;
};

} // namespace Hyperlink
