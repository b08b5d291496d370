// The glyph atlas of one font and one text size: a CPU image of 8-bit coverage (0 transparent,
// 255 opaque) that holds the rasterised glyphs the texts of that size have asked for. It grows
// as glyphs arrive; when a glyph no longer fits, the image grows (or, at its largest, is cleared
// down to the glyphs being asked for) and every glyph is packed anew, which moves their texture
// coordinates: listeners of the rebuilt event then re-request their glyphs (generate again).
//
// Image layout: Pixels()[y * Width() + x], row 0 first. A texture coordinate (0, 0) is the
// first pixel of row 0 and v grows with the row index, so uploading the rows in memory order
// and sampling with the coordinates as given shows every glyph upright.
//
// Main thread only; not locked. The font owns its atlases; a reference stays valid as long as
// the font lives.
#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Engine {

// One glyph at one pixel size and weight: what an atlas is asked for.
struct GlyphKey {
    uint32_t Glyph = 0;     // glyph index in the font
    uint16_t PixelSize = 0; // the size it is rasterised at
    bool Bold = false;      // emboldened outline

    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// A rasterised glyph before it is placed: coverage rows, top row first.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int Left = 0; // pixels from the pen position to the bitmap's left edge
    int Top = 0;  // pixels from the baseline up to the bitmap's top edge
    std::vector<uint8_t> Coverage;
};

// A glyph's place in the atlas and its offsets from the pen position.
struct AtlasGlyph {
    int X = 0; // pixel column of the bitmap's left edge in the image
    int Y = 0; // pixel row of the bitmap's top edge in the image
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    bool Placed = false; // false when it did not fit even into an atlas of the largest size
};

class GlyphAtlas {
public:
    using RebuiltListener = std::function<void(const GlyphAtlas&)>;
    using ListenerToken = uint64_t;
    using Rasterizer = std::function<GlyphBitmap(const GlyphKey&)>;

    // The side the image starts with, and the largest it grows to.
    static constexpr int InitialSize = 256;
    static constexpr int MaximumSize = 4096;

    // An empty, transparent image of InitialSize x InitialSize.
    GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Makes every key present, rasterising the missing (and unplaced) ones through `rasterize`.
    // When a glyph does not fit, the image grows (up to MaximumSize on each side) and all glyphs
    // are packed again; at the largest size the atlas is cleared down to `keys`, and a glyph that
    // still does not fit stays unplaced. Any repacking fires the rebuilt event once, after all
    // keys are in.
    void Ensure(std::span<const GlyphKey> keys, const Rasterizer& rasterize);
    // The glyph's place, or null when it was never asked for (or was cleared away).
    const AtlasGlyph* Find(const GlyphKey& key) const;

    // The image's size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The coverage image, Width() x Height() bytes, row 0 first.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Counts every change of the pixels (a glyph added or a repack): a texture made from the
    // image is stale when its revision differs.
    uint64_t Revision() const { return revision_; }
    // Counts the repacks: texture coordinates taken at another count are stale.
    uint64_t RebuildCount() const { return rebuildCount_; }
    // How many glyphs the atlas holds.
    size_t GlyphCount() const { return glyphs_.size(); }

    // Texture coordinates of the glyph's corners: (u, v) of its left-top and right-bottom pixel
    // edges. An unplaced glyph gets the transparent texel at the image's first pixel.
    Vector2 UvMin(const AtlasGlyph& glyph) const;
    Vector2 UvMax(const AtlasGlyph& glyph) const;
    // The centre of pixel (0, 0), which is never covered: sampling it draws nothing.
    Vector2 TransparentUv() const;

    // Adds a listener called after every repack; the token removes it again.
    ListenerToken AddRebuiltListener(RebuiltListener listener);
    // Removes the listener of the token; an unknown token does nothing.
    void RemoveRebuiltListener(ListenerToken token);

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const noexcept
        {
            return std::hash<uint64_t>()((uint64_t(k.Glyph) << 17) ^ (uint64_t(k.PixelSize) << 1) ^ uint64_t(k.Bold));
        }
    };
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int NextX = 0;
    };

    bool TryPlace(AtlasGlyph& glyph);
    void Blit(const AtlasGlyph& glyph, const uint8_t* coverage, int pitch);
    // Packs `entries` (with their coverage) into a fresh image of the given size and true when
    // all fit. When one does not fit: nothing changes, or with keepPartial the image takes what
    // fits and the rest stays unplaced.
    bool Repack(int width, int height, std::vector<std::pair<GlyphKey, GlyphBitmap>>& entries, bool keepPartial);
    std::vector<std::pair<GlyphKey, GlyphBitmap>> TakeAll() const;
    void FireRebuilt();

    int width_ = InitialSize;
    int height_ = InitialSize;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    uint64_t revision_ = 0;
    uint64_t rebuildCount_ = 0;
    std::vector<std::pair<ListenerToken, RebuiltListener>> listeners_;
    ListenerToken nextToken_ = 1;
};

} // namespace Engine
