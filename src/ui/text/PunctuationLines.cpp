// Line feeds that keep punctuation off line starts.
#include "ui/text/PunctuationLines.h"

#include "platform/core/base/Exceptions.h"

#include <string>

namespace ZK_UIFramework::UI {

namespace {

// An insertion that refuses a position outside the text, as the line guard expects.
void InsertLineFeed(std::u16string& text, int64_t at)
{
    if (at < 0 || at > static_cast<int64_t>(text.size())) {
        throw Engine::ArgumentOutOfRangeException("The insert position " + std::to_string(at) +
                                                  " lies outside the text of length " + std::to_string(text.size()));
    }
    text.insert(static_cast<size_t>(at), 1, u'\n');
}

} // namespace

void InsertWrapLineFeeds(std::u16string& text, std::span<const int32_t> lineStarts, const NoStartTest& isNoStart)
{
    for (size_t line = 1; line < lineStarts.size(); ++line) {
        const int64_t start = lineStarts[line];
        if (start < 0 || start >= static_cast<int64_t>(text.size()) || !isNoStart(text[size_t(start)])) continue;
        for (int64_t run = start;;) {
            const int64_t j = run - 1;
            if (j < 0) break;
            if (isNoStart(text[size_t(j)])) {
                run = j;
                continue;
            }
            // text[j] is the last ordinary character before the run; at the text's start there is
            // nothing before it to move it away from
            if (j >= 1 && text[size_t(j - 1)] != u'\n') InsertLineFeed(text, j);
            break;
        }
    }
}

void InsertFitLineFeeds(std::u16string& text, std::span<const int32_t> lineStarts, const NoStartTest& isNoStart,
                        const std::function<void(const std::string& reason)>& onLineError)
{
    const int64_t length = static_cast<int64_t>(text.size());
    for (size_t line = 1; line < lineStarts.size(); ++line) {
        try {
            const int64_t start = lineStarts[line];
            if (start < 0 || start >= length || !isNoStart(text[size_t(start)])) continue;
            int64_t at = start - 1;
            for (int64_t j = start - 1; j > 0;) {
                const char16_t c = text[size_t(j)];
                --j;
                if (!isNoStart(c)) break;
                --at;
            }
            const bool lineFeedThere = at >= 0 && text[size_t(at)] == u'\n';
            const bool lineFeedBefore = at >= 1 && text[size_t(at - 1)] == u'\n';
            if (lineFeedThere || lineFeedBefore) continue;
            InsertLineFeed(text, at);
        } catch (const std::exception& error) {
            if (onLineError) onLineError(error.what());
        }
    }
}

} // namespace ZK_UIFramework::UI
