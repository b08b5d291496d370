// The check of URLs for the system browser.
#include "platform/services/BrowserUrl.h"

#include <cctype>

namespace Engine {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool IsBrowserUrl(std::string_view url)
{
    size_t hostStart = 0;
    if (StartsWithIgnoringCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        // bytes of 0x80 and up are UTF-8 (an international domain or path); below 0x21 are
        // white space and control characters, 0x7F is DEL
        if (c <= 0x20 || c == 0x7F) return false;
    }
    // a host: at least one character before the path, query or fragment begins
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

std::string PrintableUrl(std::string_view url)
{
    constexpr size_t longest = 200;
    std::string shown;
    for (size_t i = 0; i < url.size() && i < longest; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        shown += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    }
    if (url.size() > longest) shown += "...";
    return shown;
}

} // namespace Engine
