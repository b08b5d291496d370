// The render textures of the glyph atlases: one texture per atlas, shared by every text that
// draws from it, white with the atlas's coverage as alpha (so a vertex colour tints the glyphs).
// A texture is brought up to date only when its atlas's revision changed since the last look, and
// then only the band of rows that changed is written (the renderer uploads that band alone). An
// atlas that grew gets a new texture of its new size: the texts that draw from it hear of the
// repack and ask for their texture again.
//
// The textures are held by the texts (and their canvas renderers); the registry keeps only weak
// references, so a texture goes once no text draws from its atlas. Main thread only.
#pragma once

#include <memory>

namespace Engine {
class Font;
class GlyphAtlas;
class Texture;
} // namespace Engine

namespace Engine::UI {

class GlyphAtlasTexture {
public:
    GlyphAtlasTexture() = delete;

    // The texture of the font's atlas, its texels matching the atlas's image now (texel row y is
    // image row y, so the atlas's texture coordinates apply as they are).
    static std::shared_ptr<Texture> For(const std::shared_ptr<Font>& font, const GlyphAtlas& atlas);
};

} // namespace Engine::UI
