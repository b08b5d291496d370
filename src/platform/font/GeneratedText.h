// What the text generator yields: glyph quads in text order, lines and characters, as plain data
// (positions, 8-bit colours, texture coordinates into the glyph atlas); nothing of the renderer.
//
// Coordinates: y grows upwards; the origin is the rectangle's pivot; units are pixels, that is
// the rectangle's units times the settings' scale factor (divide by the scale factor to get the
// rectangle's units). With pivot (0.5, 0.5) and extents W x H (scale 1) the rectangle spans
// x -W/2 .. W/2 and y -H/2 .. H/2. Texture coordinates follow the atlas's image (GlyphAtlas.h).
// Character positions are indices of UTF-16 code units of the text as given (tags included).
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <cstdint>

namespace Engine {

// The four corners of one glyph, in the order top-left, top-right, bottom-right, bottom-left
// (two triangles: 0-1-2 and 2-3-0). Italic text leans the top corners to the right.
struct GlyphQuad {
    Vector2 Position[4];
    Color32 Colors[4];
    Vector2 Uv[4];
    int32_t Character = 0; // index of the code unit this quad draws
};

// One line of the laid-out text.
struct GeneratedLine {
    // index of its first shown code unit; 0 for the first line, and for an empty line the index
    // after its line feed (tags before the first shown unit belong to the line before)
    int32_t FirstCharacter = 0;
    float Top = 0.0f;    // y of the line's top edge
    float Height = 0.0f; // ascent plus descent of the line's largest size (spacing not included)
    float Width = 0.0f;  // advance of the line's code units, trailing spaces not included
};

// One UTF-16 code unit of the text.
struct GeneratedCharacter {
    Vector2 Cursor;       // pen position before the unit: its x, and the top of its line
    float Advance = 0.0f; // how far the pen moves; 0 for tags, line feeds and second halves of surrogate pairs
    int32_t Quad = -1;    // index of its quad, -1 for none (spaces, tabs, line feeds, tags, truncated lines)
};

} // namespace Engine
