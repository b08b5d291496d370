// One link pattern of the hyperlink text: a regular expression (ICU's syntax, matched with "."
// taking line feeds too), the colour its links get and whether their glyphs are recoloured.
// Group 1 of a match, when the pattern has one, is the link's target.
#pragma once

#include "platform/math/Color.h"

#include <string>

namespace Hyperlink {

class RegexPattern {
public:
    RegexPattern() = default;
    // A pattern (UTF-8), its links' colour, and whether their glyphs take that colour.
    RegexPattern(std::string regexPattern, Engine::Color color, bool overwriteColor)
        : pattern(std::move(regexPattern)), color(color), overwriteColor(overwriteColor)
    {
    }

    std::string pattern;
    Engine::Color color;
    bool overwriteColor = false;
};

} // namespace Hyperlink
