// Small UTF-8 helpers shared by the text table and the string helpers: trimming by the Unicode
// white-space property and replace-all into a reused buffer.
#pragma once

#include <string>
#include <string_view>

namespace TextScan {

// The text without leading and trailing Unicode white space.
std::string_view Trim(std::string_view text);
// Writes text with every non-overlapping `from` (left to right) replaced by `to` into out.
void ReplaceAllInto(std::string_view text, std::string_view from, std::string_view to, std::string& out);
// Replaces in place, using scratch as the second buffer so that neither is reallocated per call.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to, std::string& scratch);

} // namespace TextScan
