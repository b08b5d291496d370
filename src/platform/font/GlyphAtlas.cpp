// Shelf packing of glyph bitmaps into the atlas image, growth and repacking, the rebuilt event.
#include "platform/font/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace Engine {

namespace {

// Glyphs keep one empty pixel between each other and from the image's edges, so that linear
// filtering never bleeds a neighbour in, and pixel (0, 0) stays transparent for empty quads.
constexpr int Padding = 1;

} // namespace

// The sizes are declared before pixels_, so they already hold their initial values here: 256 * 256
// zero bytes.
GlyphAtlas::GlyphAtlas() : pixels_(size_t(width_) * size_t(height_), 0) {}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const
{
    auto it = glyphs_.find(key);
    // The pointer leads into the map, which a repack replaces, so look the glyph up again after an
    // Ensure that may have repacked. A glyph that did not fit is still found, with Placed false.
    return it == glyphs_.end() ? nullptr : &it->second;
}

Vector2 GlyphAtlas::UvMin(const AtlasGlyph& glyph) const
{
    // UvMin and UvMax give the same point for such a glyph, so its quad samples a single
    // transparent texel.
    if (!glyph.Placed || glyph.Width == 0 || glyph.Height == 0) return TransparentUv();
    return {float(glyph.X) / float(width_), float(glyph.Y) / float(height_)};
}

Vector2 GlyphAtlas::UvMax(const AtlasGlyph& glyph) const
{
    if (!glyph.Placed || glyph.Width == 0 || glyph.Height == 0) return TransparentUv();
    // The right and bottom edges are exclusive: a glyph at X 1 with width 20 in a 256 wide image
    // ends at u = 21 / 256.
    return {float(glyph.X + glyph.Width) / float(width_), float(glyph.Y + glyph.Height) / float(height_)};
}

Vector2 GlyphAtlas::TransparentUv() const { return {0.5f / float(width_), 0.5f / float(height_)}; }

bool GlyphAtlas::TryPlace(AtlasGlyph& glyph)
{
    // An empty glyph counts as placed, so Ensure does not rasterise a space again at each request.
    if (glyph.Width == 0 || glyph.Height == 0) {
        glyph.X = glyph.Y = 0;
        glyph.Placed = true;
        return true;
    }
    // the lowest shelf that is tall enough and has room; glyphs of one size share shelves
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        // The padding to the right is part of the test: at width 256 a glyph 10 wide fits with
        // NextX 245 (245 + 10 + 1 = 256) but not with 246.
        if (shelf.Height < glyph.Height || shelf.NextX + glyph.Width + Padding > width_) continue;
        if (!best || shelf.Height < best->Height) best = &shelf;
    }
    if (!best) {
        // Shelves are stacked downwards, so the last one marks where free rows begin. A first
        // shelf at Y 1 with height 20 puts the next at 1 + 20 + 1 = 22.
        int y = shelves_.empty() ? Padding : shelves_.back().Y + shelves_.back().Height + Padding;
        // Failing here changes neither the shelves nor the glyph, so the caller can go on with
        // smaller glyphs.
        if (y + glyph.Height + Padding > height_ || Padding + glyph.Width + Padding > width_) return false;
        shelves_.push_back({y, glyph.Height, Padding});
        best = &shelves_.back();
    }
    glyph.X = best->NextX;
    glyph.Y = best->Y;
    glyph.Placed = true;
    best->NextX += glyph.Width + Padding;
    return true;
}

void GlyphAtlas::Blit(const AtlasGlyph& glyph, const uint8_t* coverage, int pitch)
{
    // For an empty glyph the loop does not run, so its coverage pointer is not read.
    for (int row = 0; row < glyph.Height; ++row)
        std::memcpy(&pixels_[size_t(glyph.Y + row) * size_t(width_) + size_t(glyph.X)],
                    coverage + size_t(row) * size_t(pitch), size_t(glyph.Width));
}

std::vector<std::pair<GlyphKey, GlyphBitmap>> GlyphAtlas::TakeAll() const
{
    std::vector<std::pair<GlyphKey, GlyphBitmap>> all;
    all.reserve(glyphs_.size());
    for (const auto& [key, glyph] : glyphs_) {
        if (!glyph.Placed) continue; // holds no pixels; asked for again when needed
        GlyphBitmap bitmap{glyph.Width, glyph.Height, glyph.Left, glyph.Top, {}};
        bitmap.Coverage.resize(size_t(glyph.Width) * size_t(glyph.Height));
        // Copies the coverage back out of the image, so that a repack need not rasterise the
        // glyphs again.
        for (int row = 0; row < glyph.Height; ++row)
            std::memcpy(&bitmap.Coverage[size_t(row) * size_t(glyph.Width)],
                        &pixels_[size_t(glyph.Y + row) * size_t(width_) + size_t(glyph.X)], size_t(glyph.Width));
        all.emplace_back(key, std::move(bitmap));
    }
    return all;
}

bool GlyphAtlas::Repack(int width, int height, std::vector<std::pair<GlyphKey, GlyphBitmap>>& entries, bool keepPartial)
{
    // tallest first fills shelves best
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // A shelf's height is fixed by its first glyph. In descending order each later glyph is
        // low enough for every shelf already open, and only width decides.
        if (a.second.Height != b.second.Height) return a.second.Height > b.second.Height;
        return a.second.Width > b.second.Width;
    });
    // Packing goes into a scratch atlas, so a failed attempt leaves this one as it was and the
    // entries, merely reordered, serve for the next size. Listeners and counters are not taken
    // from it.
    GlyphAtlas next;
    next.width_ = width;
    next.height_ = height;
    next.pixels_.assign(size_t(width) * size_t(height), 0);
    bool allPlaced = true;
    for (auto& [key, bitmap] : entries) {
        AtlasGlyph glyph{0, 0, bitmap.Width, bitmap.Height, bitmap.Left, bitmap.Top, false};
        if (next.TryPlace(glyph)) next.Blit(glyph, bitmap.Coverage.data(), bitmap.Width);
        else if (!keepPartial) return false;
        else allPlaced = false;
        next.glyphs_[key] = glyph;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(next.pixels_);
    shelves_ = std::move(next.shelves_);
    glyphs_ = std::move(next.glyphs_);
    return allPlaced;
}

void GlyphAtlas::Ensure(std::span<const GlyphKey> keys, const Rasterizer& rasterize)
{
    std::vector<std::pair<GlyphKey, GlyphBitmap>> unfit;
    std::unordered_set<GlyphKey, KeyHash> seen;
    bool changed = false;
    for (const GlyphKey& key : keys) {
        // an unplaced glyph is tried again: a clear-down may have made room since
        auto present = glyphs_.find(key);
        // The seen set keeps a key repeated in one request from being rasterised and queued in
        // unfit twice.
        if ((present != glyphs_.end() && present->second.Placed) || !seen.insert(key).second) continue;
        GlyphBitmap bitmap = rasterize(key);
        // A bitmap with less coverage than its size claims is treated as empty, since Blit would
        // read past its end.
        if (bitmap.Width <= 0 || bitmap.Height <= 0 ||
            bitmap.Coverage.size() < size_t(bitmap.Width) * size_t(bitmap.Height))
            bitmap.Width = bitmap.Height = 0;
        AtlasGlyph glyph{0, 0, bitmap.Width, bitmap.Height, bitmap.Left, bitmap.Top, false};
        if (TryPlace(glyph)) {
            Blit(glyph, bitmap.Coverage.data(), bitmap.Width);
            glyphs_[key] = glyph;
            changed = true;
        } else {
            unfit.emplace_back(key, std::move(bitmap));
        }
    }
    if (unfit.empty()) {
        // Without a repack the glyphs already placed have not moved, so their texture coordinates
        // hold and no event is fired.
        if (changed) ++revision_;
        return;
    }

    std::vector<std::pair<GlyphKey, GlyphBitmap>> all = TakeAll();
    for (auto& entry : unfit) all.push_back(std::move(entry));
    bool packed = false;
    int width = width_;
    int height = height_;
    // The sides double in turn, width first: 256 x 256, 512 x 256, 512 x 512 and so on to 4096 x
    // 4096. When the image already has that size, the loop is skipped and the clear-down follows.
    while (!packed && (width < MaximumSize || height < MaximumSize)) {
        if (width <= height && width < MaximumSize) width *= 2;
        else height *= 2;
        packed = Repack(width, height, all, false);
    }
    if (!packed) {
        // at the largest size: keep only what this request needs, and whatever of it fits
        std::unordered_set<GlyphKey, KeyHash> wanted(keys.begin(), keys.end());
        // The wanted set is built from all requested keys, not just the unfit ones, so glyphs of
        // this request that were placed earlier are kept too.
        std::erase_if(all, [&](const auto& entry) { return !wanted.count(entry.first); });
        Repack(MaximumSize, MaximumSize, all, true);
    }
    // Counters change before the event, so a listener that compares them or calls Ensure again
    // meets a finished atlas.
    ++revision_;
    ++rebuildCount_;
    FireRebuilt();
}

GlyphAtlas::ListenerToken GlyphAtlas::AddRebuiltListener(RebuiltListener listener)
{
    // Tokens count up and are not handed out again after removal, so an old token cannot remove a
    // newer listener.
    ListenerToken token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void GlyphAtlas::RemoveRebuiltListener(ListenerToken token)
{
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void GlyphAtlas::FireRebuilt()
{
    // a copy, so that listeners may add or remove listeners while they are told
    auto listeners = listeners_;
    // A listener removed during this round is still called from the copy, so whatever it refers to
    // must live until the round ends.
    for (const auto& [token, listener] : listeners)
        if (listener) listener(*this);
}

} // namespace Engine
