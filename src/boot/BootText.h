// Splitting and replacing in the boot's small text files (configuration, version and
// resource-path files), shared by the boot's readers.
#pragma once

#include <string>
#include <vector>

namespace BootText {

// The pieces of the text between separators; n separators give n + 1 pieces, empty ones kept.
std::vector<std::string> Split(const std::string& text, char separator);
// The text up to its first line end (LF or CR LF), without it.
std::string FirstLine(const std::string& text);
// The text with every non-overlapping `from` (left to right) replaced by `to`.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

} // namespace BootText
