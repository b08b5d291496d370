// Joining a sequence into one text with a separator character.
#pragma once

#include <string>

namespace General {

struct Extends {
    // toText(item) followed by the separator for every item, then every trailing separator
    // removed from the end (so empty texts at the end leave no separators behind).
    template <class Items, class ToText>
    static std::string Join(char separator, const Items& items, ToText&& toText)
    {
        std::string out;
        for (const auto& item : items) {
            out += toText(item);
            out += separator;
        }
        while (!out.empty() && out.back() == separator) out.pop_back();
        return out;
    }
};

} // namespace General
