// The glyph atlas: glyphs keep their pixels when the image grows and repacks, the rebuilt event
// reaches its listeners (and no removed one), a full atlas of the largest size clears down to
// what is asked for, and a generator whose atlas was repacked lays out again.
#include "platform/font/GlyphAtlas.h"
#include "platform/font/Font.h"
#include "platform/font/TextGenerator.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A bitmap whose every pixel tells its glyph and place, so that a misplaced copy shows.
GlyphBitmap Patterned(const GlyphKey& key, int width, int height)
{
    // Coverage starts empty and must be resized to width times height before the loops write into
    // it by index.
    GlyphBitmap bitmap{width, height, 1, height, {}};
    bitmap.Coverage.resize(size_t(width) * size_t(height));
    // Values run from 1 to 250, never 0, so a pixel left empty cannot pass for a drawn one. Glyph
    // 1 has 8 at (0, 0) and 1 + (7 + 6 + 5) = 19 at (2, 1).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.Coverage[size_t(y * width + x)] = uint8_t(1 + (key.Glyph * 7 + x * 3 + y * 5) % 250);
    return bitmap;
}

// Rebuilds the pattern from the key and the stored size, then compares it with the atlas pixels at
// the glyph's current place. An ASSERT here ends only this helper; the calling test goes on with
// its next key.
void ExpectPattern(const GlyphAtlas& atlas, const GlyphKey& key)
{
    const AtlasGlyph* glyph = atlas.Find(key);
    ASSERT_NE(glyph, nullptr) << key.Glyph;
    ASSERT_TRUE(glyph->Placed) << key.Glyph;
    GlyphBitmap expected = Patterned(key, glyph->Width, glyph->Height);
    for (int y = 0; y < glyph->Height; ++y)
        for (int x = 0; x < glyph->Width; ++x)
            ASSERT_EQ(atlas.Pixels()[size_t(glyph->Y + y) * size_t(atlas.Width()) + size_t(glyph->X + x)],
                      expected.Coverage[size_t(y * glyph->Width + x)])
                << "glyph " << key.Glyph << " at " << x << "," << y;
}

// Makes keys for consecutive glyph numbers of one size. Ranges that do not overlap, such as 1 to
// 40 and 100 to 299, give glyphs the atlas has not seen.
std::vector<GlyphKey> Keys(uint32_t first, uint32_t count, uint16_t size)
{
    std::vector<GlyphKey> keys;
    for (uint32_t g = first; g < first + count; ++g) keys.push_back({g, size, false});
    return keys;
}

} // namespace

TEST(GlyphAtlasTest, GrowingRepacksEveryGlyphWithItsPixelsAndTellsTheListeners)
{
    GlyphAtlas atlas;
    int rasterised = 0;
    // Counts its calls, which shows whether the atlas asks again for glyphs it already holds. The
    // width varies from 20 to 26 pixels, so the glyphs do not form an even grid.
    auto rasterize = [&](const GlyphKey& key) {
        ++rasterised;
        return Patterned(key, 20 + int(key.Glyph % 7), 24);
    };
    int heard = 0;
    int removedHeard = 0;
    GlyphAtlas::ListenerToken kept = atlas.AddRebuiltListener([&](const GlyphAtlas& a) {
        ++heard;
        EXPECT_EQ(&a, &atlas);
    });
    GlyphAtlas::ListenerToken removed = atlas.AddRebuiltListener([&](const GlyphAtlas&) { ++removedHeard; });
    // Removed before the first request, so its counter has to stay at 0 through the rebuild below.
    atlas.RemoveRebuiltListener(removed);

    std::vector<GlyphKey> first = Keys(1, 40, 24);
    atlas.Ensure(first, rasterize);
    EXPECT_EQ(atlas.Width(), GlyphAtlas::InitialSize) << "40 small glyphs fit the first image";
    EXPECT_EQ(heard, 0) << "adding without moving anything is no rebuild";
    // The revision moves when pixels change, even without a rebuild; the rebuild count moves only
    // when glyphs are repacked.
    uint64_t revision = atlas.Revision();
    EXPECT_GT(revision, 0u);
    atlas.Ensure(first, rasterize);
    EXPECT_EQ(atlas.Revision(), revision) << "present glyphs change nothing";
    EXPECT_EQ(rasterised, 40);

    std::vector<GlyphKey> more = Keys(100, 200, 24);
    // However far the image has to grow for these 200 glyphs, the listeners are to hear of it
    // once.
    atlas.Ensure(more, rasterize);
    EXPECT_GT(atlas.Width() * atlas.Height(), GlyphAtlas::InitialSize * GlyphAtlas::InitialSize);
    EXPECT_EQ(heard, 1) << "one request, one rebuild";
    EXPECT_EQ(removedHeard, 0);
    EXPECT_EQ(atlas.RebuildCount(), 1u);
    EXPECT_GT(atlas.Revision(), revision);
    EXPECT_EQ(atlas.GlyphCount(), 240u);
    // The first 40 glyphs were placed before the growth, so this proves that their pixels moved
    // along with their new coordinates.
    for (const GlyphKey& key : first) ExpectPattern(atlas, key);
    for (const GlyphKey& key : more) ExpectPattern(atlas, key);
    EXPECT_EQ(atlas.Pixels()[0], 0) << "pixel (0, 0) stays transparent";

    atlas.RemoveRebuiltListener(kept);
    // With its token handed back, the listener must stay silent whatever this further request does
    // to the image.
    atlas.Ensure(Keys(1000, 300, 24), rasterize);
    EXPECT_EQ(heard, 1);
}

TEST(GlyphAtlasTest, AFullAtlasOfTheLargestSizeClearsDownToTheRequest)
{
    GlyphAtlas atlas;
    // Glyphs of 1000 x 1000 pixels fill an image of 4096 x 4096 after sixteen, so a few keys are
    // enough to reach the limit.
    auto rasterize = [](const GlyphKey& key) { return Patterned(key, 1000, 1000); };
    int heard = 0;
    atlas.AddRebuiltListener([&](const GlyphAtlas&) { ++heard; });

    std::vector<GlyphKey> first = Keys(1, 12, 200);
    atlas.Ensure(first, rasterize);
    EXPECT_EQ(atlas.Width(), GlyphAtlas::MaximumSize);
    EXPECT_EQ(atlas.Height(), GlyphAtlas::MaximumSize);
    for (const GlyphKey& key : first) ExpectPattern(atlas, key);

    std::vector<GlyphKey> second = Keys(50, 12, 200);
    // Old and new glyphs together would be 24, more than the sixteen places. The atlas can grow no
    // further, so it drops the first twelve and keeps only this request.
    atlas.Ensure(second, rasterize);
    for (const GlyphKey& key : second) ExpectPattern(atlas, key);
    EXPECT_EQ(atlas.Find(first[0]), nullptr) << "glyphs not asked for made room";
    EXPECT_EQ(atlas.GlyphCount(), 12u);

    std::vector<GlyphKey> tooMany = Keys(100, 20, 200);
    // Twenty glyphs exceed the largest image even when it is empty. All twenty must be found
    // afterwards, but four of them are marked as not placed.
    atlas.Ensure(tooMany, rasterize);
    int placed = 0;
    for (const GlyphKey& key : tooMany) {
        const AtlasGlyph* glyph = atlas.Find(key);
        ASSERT_NE(glyph, nullptr);
        if (glyph->Placed) {
            ++placed;
        } else {
            EXPECT_EQ(atlas.UvMin(*glyph), atlas.TransparentUv()) << "an unplaced glyph draws nothing";
        }
    }
    EXPECT_EQ(placed, 16) << "four rows of four fit 4096 x 4096";
    // One event for each of the three requests: the first made the image grow, the other two
    // cleared it.
    EXPECT_EQ(heard, 3);
}

TEST(GlyphAtlasTest, AGeneratorLaysOutAgainAfterItsAtlasWasRepacked)
{
    auto font = Font::LoadDefault();
    TextGeneratorSettings settings;
    settings.Font = font;
    settings.FontSize = 64;
    settings.Extents = {2000, 2000};
    // Overflow keeps the 120 ideographs laid out below on a single line instead of wrapping them.
    settings.HorizontalOverflow = HorizontalWrap::Overflow;
    TextGenerator label, flood;
    ASSERT_TRUE(label.Populate(u"链接", settings));
    // The pointer is kept over the repacking: the atlas object stays the same and only its
    // contents move.
    GlyphAtlas* atlas = label.Atlas();
    uint64_t rebuilds = atlas->RebuildCount();
    int heard = 0;
    atlas->AddRebuiltListener([&](const GlyphAtlas&) { ++heard; });

    // another text of the same font and size brings enough glyphs to make the atlas grow
    std::u16string many;
    // 120 consecutive code points are 120 different characters; repeating one would add a single
    // glyph and not fill the atlas.
    for (char16_t c = u'一'; c < u'一' + 120; ++c) many += c;
    ASSERT_TRUE(flood.Populate(many, settings));
    EXPECT_EQ(flood.Atlas(), atlas) << "one atlas per font and size";
    EXPECT_GT(atlas->RebuildCount(), rebuilds);
    // At least one event, not exactly one: this test does not depend on how many steps the growth
    // takes.
    EXPECT_GE(heard, 1);

    // Text and settings are the same as in the first call, so a generator that merely reused its
    // last result would keep texture coordinates from before the repacking.
    ASSERT_TRUE(label.Populate(u"链接", settings)) << "the rebuilt event asks the text to generate again";
    const AtlasGlyph* glyph = atlas->Find({font->GlyphIndex(U'链'), 64, false});
    ASSERT_NE(glyph, nullptr);
    // Corners 0 and 2 are opposite ones, so together they fix the whole texture rectangle.
    EXPECT_EQ(label.Quads()[0].Uv[0], atlas->UvMin(*glyph)) << "texture coordinates of the repacked atlas";
    EXPECT_EQ(label.Quads()[0].Uv[2], atlas->UvMax(*glyph));
}
