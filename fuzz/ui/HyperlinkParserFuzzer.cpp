// Runs the hyperlink text's link search and character map over arbitrary UTF-16 text (unpaired
// surrogates, unclosed and nested tags), with the default pattern and patterns of its own, and
// checks what they give: links inside the text, targets and texts together or not at all, map
// entries that name quads. Before the fuzzed inputs, texts too long for the input limit: 100 000
// nested and unclosed tags of several kinds. Every input must end within the run's time-out.
#include "ui/text/HyperlinkParser.h"
#include "ui/text/LinkGeometry.h"
#include "ui/text/LinkInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Hyperlink;

namespace {

HyperlinkParser parser;
ParseResult result;
std::vector<int32_t> charMap;

const std::vector<RegexPattern>& Patterns(uint8_t choice)
{
    static const std::vector<RegexPattern> sets[] = {
        {RegexPattern("<a href=([^>\\n\\s]+)>(.*?)(</a>)", DefaultLinkColor, true)},
        {RegexPattern("<a href=([^>\\n\\s]+)>(.*?)(</a>)", DefaultLinkColor, true),
         RegexPattern("(\\w+)@(\\w+)", Engine::Color::red(), false), RegexPattern("x*", Engine::Color::blue(), true)},
        // backtracking for its own sake: nested quantifiers over the same characters
        {RegexPattern("(<(a|b)*>)*(.*?)*</\\2>", DefaultLinkColor, true)},
    };
    return sets[choice % 3];
}

void Check(const std::u16string& text, uint8_t choice, bool richText)
{
    parser.Parse(text, Patterns(choice), result);
    for (const ParsedLink& link : result.Links) {
        if (link.StartIndex < 0 || link.Length < 0) std::abort();
        if (size_t(link.StartIndex) + size_t(link.Length) > text.size()) std::abort();
        if (link.Link.has_value() != link.Text.has_value()) std::abort();
        if (link.Text && link.Text->size() != size_t(link.Length)) std::abort();
    }
    for (bool reduced : {false, true}) {
        GenerateCharIndexMap(charMap, text, richText, reduced);
        if (charMap.size() < text.size()) std::abort();
        for (size_t i = 0; i < text.size(); ++i)
            if (charMap[i] < 0 || (reduced && size_t(charMap[i]) > i)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const int depth = 100000;
    for (const char16_t* open :
         {u"<a href=x>", u"<a href=", u"<a href=x><b>", u"<", u"</a>", u"\xD800<a href=\xDC00>"}) {
        std::u16string text = u"<a href=y>ok</a>";
        for (int k = 0; k < depth; ++k) text += open;
        text += u"链接 text";
        for (uint8_t choice = 0; choice < 3; ++choice) Check(text, choice, true);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::u16string text;
    for (size_t at = 1; at + 1 < size; at += 2) text += char16_t(data[at] | (data[at + 1] << 8));
    Check(text, data[0], (data[0] & 4) != 0);
    return 0;
}
