// The geometry steps of the hyperlink text, free of the component so that they can run on plain
// data: the map from a character of the text to its glyph quad, and the boxes of a link's glyphs
// joined into one box per line.
#pragma once

#include "platform/math/Rect.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Hyperlink {

// The characters for which the text generator draws no quad: space, tab, line feed.
inline constexpr char16_t InvisibleChars[] = {u' ', u'\t', u'\n'};

// Fills the map from a character index of the text to the index of its glyph quad. The map
// grows to the text's length and never shrinks (entries past the text are left as they were).
// Without verticesReduced every entry is its own index (each character has a quad). Otherwise
// each tag (with richText: "<" up to ">") and each invisible character outside tags count as
// drawing nothing: a tag's "<" maps to the quad of the next visible character, its ">" to the
// quad of the last visible one before it, and no entry is below 0.
void GenerateCharIndexMap(std::vector<int32_t>& map, std::u16string_view text, bool richText, bool verticesReduced,
                          std::span<const char16_t> invisibleChars = InvisibleChars);

// Joins glyph boxes given in text order into one box per line: a box whose left edge lies left
// of the one before it begins a new line. Empty for no boxes.
std::vector<Engine::Rect> CalculateLineBoxes(std::span<const Engine::Rect> boxes);

// The smallest box holding every rectangle of the list.
Engine::Rect CalculateAABB(std::span<const Engine::Rect> rects);

} // namespace Hyperlink
