// Splitting and replacing in the boot's small text files.
#include "boot/BootText.h"

#include "text/TextScan.h"

namespace BootText {

// Cuts and rewrites small texts without changing the input; Split walks from separator to
// separator, so "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    // A CR is dropped only when an LF followed it; a text ending in a bare CR keeps it.
    if (!line.empty() && line.back() == '\r' && line.size() < text.size()) line.pop_back();
    return line;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    TextScan::ReplaceAllInto(text, from, to, out);
    return out;
}

} // namespace BootText
