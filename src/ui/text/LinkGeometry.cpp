// The character map and the line boxes of the hyperlink text.
#include "ui/text/LinkGeometry.h"

#include <algorithm>

namespace Hyperlink {

namespace {

// Two independent steps without shared state: one maps each text index to its index once tags and
// invisible characters are dropped, the other cuts a run of rectangles into lines and has
// CalculateAABB merge each line into one box.
constexpr float FloatMax = 3.4028235e38f;

} // namespace

void GenerateCharIndexMap(std::vector<int32_t>& map, std::u16string_view text, bool richText, bool verticesReduced,
                          std::span<const char16_t> invisibleChars)
{
    if (map.size() < text.size()) map.resize(text.size());
    if (!verticesReduced) {
        // only the text's part: entries past it are never read, and after one long text the
        // array stays long
        for (size_t i = 0; i < text.size(); ++i) map[i] = static_cast<int32_t>(i);
        return;
    }
    int32_t offset = 0;
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (inTag) {
            if (c == u'>') {
                // Counts the '<' as well, which lowered nothing when it opened the tag: in "<b>A"
                // the offset goes 0, -1, -3, so A at index 3 maps to 0.
                offset -= 2;
                inTag = false;
            } else {
                offset -= 1;
            }
        } else if (richText && c == u'<') {
            inTag = true;
        } else if (std::find(invisibleChars.begin(), invisibleChars.end(), c) != invisibleChars.end()) {
            offset -= 1;
        }
        // The clamp matters for dropped characters at the start, where index 0 with offset -1
        // would give -1.
        map[i] = std::max<int32_t>(0, static_cast<int32_t>(i) + offset);
    }
}

std::vector<Engine::Rect> CalculateLineBoxes(std::span<const Engine::Rect> boxes)
{
    std::vector<Engine::Rect> lines;
    size_t runStart = 0;
    for (size_t k = 1; k < boxes.size(); ++k) {
        // A left edge that steps back starts a new line: edges 0, 10, 20, 0, 10 give runs of three
        // and two.
        if (boxes[k].XMin() < boxes[k - 1].XMin()) {
            lines.push_back(CalculateAABB(boxes.subspan(runStart, k - runStart)));
            runStart = k;
        }
    }
    // No step back closes the last run, so it is added here; empty input gives no lines.
    if (runStart < boxes.size()) lines.push_back(CalculateAABB(boxes.subspan(runStart)));
    return lines;
}

Engine::Rect CalculateAABB(std::span<const Engine::Rect> rects)
{
    float xMin = FloatMax, yMin = FloatMax, xMax = -FloatMax, yMax = -FloatMax;
    for (const Engine::Rect& r : rects) {
        xMin = std::min(xMin, r.XMin());
        yMin = std::min(yMin, r.YMin());
        xMax = std::max(xMax, r.XMax());
        yMax = std::max(yMax, r.YMax());
    }
    return Engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

} // namespace Hyperlink
