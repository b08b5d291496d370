// HarfBuzz shaping of one run.
#include "platform/font/TextShaper.h"

#include "platform/font/Font.h"

#include <hb.h>

namespace Engine {

namespace {

// one glyph per character: the quad policy counts on it
const hb_feature_t NoLigatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

} // namespace

TextShaper::TextShaper() : buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

// Appends to `out` without clearing it, so several runs can be collected in one vector; an empty
// run adds nothing.
void TextShaper::Shape(const Font& font, std::u16string_view text, size_t begin, size_t length,
                       std::vector<ShapedGlyph>& out)
{
    if (length == 0) return;
    // Clearing also resets the direction and script of the previous run, so they are set anew
    // below.
    hb_buffer_clear_contents(buffer_);
    // This level leaves a combining mark in a cluster of its own instead of merging it into its
    // base character's.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    // HarfBuzz gets the whole text plus a range, so clusters count from the start of `text`: with
    // begin 5, the first character has cluster 5, not 0.
    hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), unsigned(begin),
                        int(length));
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    // Fills in only what is still unset, so the left-to-right direction stays even for a
    // right-to-left script.
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(font.ShapingFont(), buffer_, NoLigatures, sizeof(NoLigatures) / sizeof(NoLigatures[0]));

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    out.reserve(out.size() + count);
    for (unsigned k = 0; k < count; ++k)
        out.push_back({info[k].codepoint, info[k].cluster, pos[k].x_advance, pos[k].x_offset, pos[k].y_offset});
}

} // namespace Engine
