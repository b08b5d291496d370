// The line-feed insertions of the punctuation-aware wrapping, as plain text work: given a text
// and the index of each generated line's first character, move the last ordinary character of a
// line down with a run of no-start characters that begins the next line. The components supply
// the line starts (from the text generator) and what counts as no-start.
//
// Positions count UTF-16 code units. Line starts are used as generated, not shifted by line
// feeds inserted earlier in the same call; the components lay the text out again and repeat
// until nothing changes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ZK_UIFramework::UI {

using NoStartTest = std::function<bool(char16_t)>;

// The wrapping component's pass over `text`: for each line but the first whose first character
// is no-start, goes back over the no-start run to the ordinary character before it and inserts a
// line feed before that character, unless a line feed already stands before it. A run that
// reaches back to the text's first character inserts nothing.
void InsertWrapLineFeeds(std::u16string& text, std::span<const int32_t> lineStarts, const NoStartTest& isNoStart);

// The fitting text's correction: for each line but the first whose first character is no-start,
// inserts a line feed before the last ordinary character that precedes the run (at index 0 when
// the run reaches back to index 1). A line is left alone when a line feed stands where the
// insertion would go or just before it: the character already begins a line, and another line
// feed would only repeat at every build. A line whose insertion fails (a line start of 0 puts it
// before the text) is reported to onLineError with the reason and skipped.
void InsertFitLineFeeds(std::u16string& text, std::span<const int32_t> lineStarts, const NoStartTest& isNoStart,
                        const std::function<void(const std::string& reason)>& onLineError);

} // namespace ZK_UIFramework::UI
