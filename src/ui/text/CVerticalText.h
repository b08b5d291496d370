// Vertical text: a mesh effect on a text component that moves its glyph quads into columns that
// run top to bottom, the columns from right to left (traditional vertical CJK layout). Glyphs are
// moved, not turned. The first character sits at the top of the rightmost column; characters go
// down by the text's line spacing times its font size, columns step left by `spacing` times the
// font size, and a line feed starts a new column. The rectangle's pivot is taken to be its centre.
//
// A column holds floor(H / (line spacing + font size)) characters for a rectangle H tall; one too
// short for a single character leaves the mesh as the text made it. Spaces and tabs take a cell
// of their own although they draw nothing; tags take none. Main thread only.
#pragma once

#include "platform/ui/graphics/MeshEffect.h"

namespace ZK_UIFramework::UI {

class CVerticalText : public Engine::UI::MeshEffect {
    ENGINE_COMPONENT(CVerticalText, "ZK_UIFramework.UI.CVerticalText")
public:
    CVerticalText() = default;

    // The column pitch as a multiple of the font size (a setting; default 1).
    float spacing = 1.0f;
    // Worked out at every rewrite: the column pitch in units, the pitch of characters in a column,
    // and the centre of the first column's characters (x) and of every column's first (y).
    float lineSpacing = 1.0f;
    float textSpacing = 1.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    // Moves the text's glyph quads into columns (nothing without a text component on the object).
    void ApplyMeshEffect(Engine::UI::MeshBuilder& mesh) override;
};

} // namespace ZK_UIFramework::UI
