// The glyph atlases' textures and their uploads.
#include "platform/ui/graphics/GlyphAtlasTexture.h"

#include "platform/font/Font.h"
#include "platform/font/GlyphAtlas.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <vector>

namespace Engine::UI {

namespace {

// Maps each living glyph atlas to a shared texture and keeps the texels in step with the atlas's
// coverage. For drops dead entries, looks up the atlas, then either updates the texture found or
// creates one when there is none or the size differs. Both paths compare the texels with the
// coverage to find the band of rows to write, then record the atlas revision. Entries own nothing,
// so the caller must hold the returned texture.
struct Entry {
    std::weak_ptr<Font> font; // an atlas is alive exactly while its font is
    const GlyphAtlas* atlas = nullptr;
    std::weak_ptr<Texture> texture;
    uint64_t revision = 0;
};

std::vector<Entry>& Registry()
{
    static std::vector<Entry> entries;
    return entries;
}

// The first and one past the last image row whose coverage differs from the texture's alpha.
std::pair<int, int> ChangedRows(const GlyphAtlas& atlas, const Texture& texture)
{
    // Both images must have the same size, since one width indexes both. If only rows 3 and 7
    // differ, the result is {3, 8}, and the unchanged rows between are written as well. With no
    // difference both values equal the height, an empty band.
    const int width = atlas.Width();
    const std::vector<uint8_t>& pixels = atlas.Pixels();
    std::span<const Color32> texels = texture.StoredTexels();
    auto rowDiffers = [&](int y) {
        const uint8_t* coverage = pixels.data() + size_t(y) * size_t(width);
        const Color32* row = texels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            if (row[x].a != coverage[x]) return true;
        return false;
    };
    int first = 0;
    while (first < atlas.Height() && !rowDiffers(first)) ++first;
    int end = atlas.Height();
    while (end > first && !rowDiffers(end - 1)) --end;
    return {first, end};
}

void WriteRows(Texture& texture, const GlyphAtlas& atlas, int first, int end)
{
    // An empty band leaves the texture untouched and skips Apply.
    if (first >= end) return;
    const int width = atlas.Width();
    std::vector<Color32> texels(size_t(width) * size_t(end - first));
    const uint8_t* coverage = atlas.Pixels().data() + size_t(first) * size_t(width);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = Color32(255, 255, 255, coverage[i]);
    texture.WriteBlock(0, first, width, end - first, texels);
    texture.Apply();
}

} // namespace

std::shared_ptr<Texture> GlyphAtlasTexture::For(const std::shared_ptr<Font>& font, const GlyphAtlas& atlas)
{
    std::vector<Entry>& entries = Registry();
    // Dead entries go before the search, because erasing afterwards would invalidate the iterator
    // found. It also stops a new atlas at a reused address from matching an old entry.
    std::erase_if(entries, [](const Entry& e) { return e.font.expired() || e.texture.expired(); });
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const Entry& e) { return e.atlas == &atlas && e.font.lock() == font; });

    std::shared_ptr<Texture> texture = found != entries.end() ? found->texture.lock() : nullptr;
    if (texture && texture->Width() == atlas.Width() && texture->Height() == atlas.Height()) {
        if (found->revision != atlas.Revision()) {
            auto [first, end] = ChangedRows(atlas, *texture);
            WriteRows(*texture, atlas, first, end);
            found->revision = atlas.Revision();
        }
        return texture;
    }

    texture = Texture::Create(atlas.Width(), atlas.Height(), TextureFormat::RGBA32, false, "Glyph Atlas");
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilter(TextureFilter::Bilinear);
    // transparent white, not black: bilinear sampling at a glyph's edge blends with its
    // neighbours, and black ones would darken the edge
    texture->Fill(Color32(255, 255, 255, 0));
    // Compared with the transparent fill, rows without coverage count as unchanged, so only the
    // band holding glyphs is written.
    auto [first, end] = ChangedRows(atlas, *texture);
    WriteRows(*texture, atlas, first, end);
    // The entry is pointed at the new texture; the old one lives on only while its holders keep
    // it.
    if (found != entries.end()) {
        found->texture = texture;
        found->revision = atlas.Revision();
    } else {
        entries.push_back({font, &atlas, texture, atlas.Revision()});
    }
    return texture;
}

} // namespace Engine::UI
