// Textures from data: sizes and mip chains, texels with the origin at the bottom left, raw bytes
// in both byte orders, what the renderer is told changed, and ASTC compression.
#include "platform/render/Texture.h"
#include "platform/core/Lifetime.h"
#include "platform/core/base/Exceptions.h"
#include "platform/render/AstcCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// A smooth picture with some detail: what an atlas of UI art looks like to the compressor.
std::vector<Color32> Gradient(int width, int height)
{
    std::vector<Color32> texels(static_cast<std::size_t>(width) * height);
    // Width and height must be at least 2 here: red and green are spread over width - 1 and height
    // - 1, and a size of 1 would divide by zero. Blue stays within 28..228, so its cast never
    // overflows. Alpha switches between 160 and 255 on 8x8 squares, whose edges fall on 4x4 block
    // edges, so no compressed block mixes the two.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels[static_cast<std::size_t>(y) * width + x] = {
                static_cast<uint8_t>(x * 255 / (width - 1)), static_cast<uint8_t>(y * 255 / (height - 1)),
                static_cast<uint8_t>(128 + 100 * std::sin(x * 0.2) * std::cos(y * 0.15)),
                static_cast<uint8_t>(((x / 8 + y / 8) % 2) ? 255 : 160)};
    return texels;
}

// Returns the largest difference in a single channel, not a sum over channels. The bytes are
// promoted to int before the subtraction, so a negative step survives until std::abs. The loop
// runs over a's size, so b must hold at least as many texels; an empty a gives 0.
int LargestStep(const std::vector<Color32>& a, const std::vector<Color32>& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                          std::abs(a[i].a - b[i].a)});
    return worst;
}

} // namespace

TEST(Texture, SizesOutsideTheRangeAreRefusedAndMipChainsCountEveryLevel)
{
    // The first element names std::pair so that the type of the list can be deduced; the others
    // are converted to it.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-4, 4}, {Texture::MaxSize + 1, 1}})
        EXPECT_THROW(Texture::Create(w, h), ArgumentOutOfRangeException) << w << "x" << h;
    // The size is valid here, so the format is the reason for the refusal: ASTC_4x4 is reached
    // through Compress, not through Create.
    EXPECT_THROW(Texture::Create(4, 4, TextureFormat::ASTC_4x4), ArgumentException);

    struct Case {
        int width, height;
        bool mipChain;
        int levels;
    };
    // A chain halves the larger side, rounding down, until it is 1. 1000x3 gives 1000, 500, 250,
    // 125, 62, 31, 15, 7, 3, 1: ten levels, although the short side reaches 1 much sooner. Without
    // a chain there is one level whatever the size.
    for (Case c : {Case{1, 1, true, 1}, {256, 64, true, 9}, {1000, 3, true, 10}, {256, 256, false, 1}}) {
        auto texture = Texture::Create(c.width, c.height, TextureFormat::RGBA32, c.mipChain, "t");
        EXPECT_EQ(texture->MipmapCount(), c.levels) << c.width << "x" << c.height;
    }
    auto atlas = Texture::Create(1024, 512, TextureFormat::ARGB32, false, "assetpacker_atlas_128_0");
    EXPECT_EQ(atlas->Width(), 1024);
    EXPECT_EQ(atlas->Height(), 512);
    EXPECT_EQ(atlas->Name(), "assetpacker_atlas_128_0");
    EXPECT_EQ(atlas->ReadTexel(1023, 511), Color32(0, 0, 0, 0)); // starts transparent black
}

TEST(Texture, BlocksAreWrittenAndReadWithRowZeroAtTheBottom)
{
    auto texture = Texture::Create(8, 4);
    texture->Fill({10, 20, 30, 255});
    // a 3x2 block at (4, 1): its first row is texture row 1, its second row 2
    const std::vector<Color32> block = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255},
                                        {4, 0, 0, 255}, {5, 0, 0, 255}, {6, 0, 0, 255}};
    texture->WriteBlock(4, 1, 3, 2, block);
    EXPECT_EQ(texture->ReadTexel(4, 1).r, 1);
    // The last of the six texels lands at (4 + 2, 1 + 1).
    EXPECT_EQ(texture->ReadTexel(6, 2).r, 6);
    // The block covers x 4..6 and y 1..2, so this corner must still hold the fill colour.
    EXPECT_EQ(texture->ReadTexel(7, 3), Color32(10, 20, 30, 255));
    EXPECT_EQ(texture->ReadBlock(4, 1, 3, 2), block);
    std::vector<Color32> all = texture->ReadTexels();
    // ReadTexels is row by row from the bottom: row 1 of width 8, column 5 is index 13, the
    // block's second texel.
    EXPECT_EQ(all[1 * 8 + 5].r, 2);
    texture->WriteTexel(0, 3, {9, 9, 9, 9});
    EXPECT_EQ(texture->ReadTexels()[3 * 8], Color32(9, 9, 9, 9));
}

TEST(Texture, AccessOutsideTheTextureOrWithTheWrongCountIsRefused)
{
    auto texture = Texture::Create(8, 4, TextureFormat::RGBA32, false, "small");
    // Six texels are the right count for the 3x2 blocks below, so only their position can be
    // refused.
    std::vector<Color32> six(6);
    struct Case {
        int x, y, w, h;
    };
    // One case for each edge: 6 + 3 passes the width of 8, 3 + 2 passes the height of 4, and the
    // last two start below zero.
    for (Case c : {Case{6, 0, 3, 2}, {0, 3, 3, 2}, {-1, 0, 3, 2}, {0, -1, 3, 2}}) {
        EXPECT_THROW(texture->WriteBlock(c.x, c.y, c.w, c.h, six), ArgumentOutOfRangeException) << c.x << "," << c.y;
        EXPECT_THROW(texture->ReadBlock(c.x, c.y, c.w, c.h), ArgumentOutOfRangeException);
    }
    // The count must match exactly: a 2x2 block takes four texels, and six are refused rather than
    // cut short.
    EXPECT_THROW(texture->WriteBlock(0, 0, 2, 2, six), ArgumentException);
    EXPECT_THROW(texture->ReadTexel(8, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(texture->WriteTexel(0, 4, {}), ArgumentOutOfRangeException);
    try {
        // The loop above already requires this block to throw; here the text of the message is
        // compared.
        texture->ReadBlock(6, 0, 3, 2);
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "the block (6, 0, 3x2) is outside the texture \"small\" of 8x4");
    }
}

TEST(Texture, RawBytesFollowTheFormatsByteOrder)
{
    auto argb = Texture::Create(2, 1, TextureFormat::ARGB32);
    // ARGB32 puts alpha first in memory, while Color32 lists it last: the bytes 255, 10, 20, 30
    // become Color32(10, 20, 30, 255). RawData must give back the format's order, not that of
    // Color32.
    argb->LoadRawData(std::vector<uint8_t>{255, 10, 20, 30, 128, 40, 50, 60});
    EXPECT_EQ(argb->ReadTexel(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(argb->ReadTexel(1, 0), Color32(40, 50, 60, 128));
    EXPECT_EQ(argb->RawData(), (std::vector<uint8_t>{255, 10, 20, 30, 128, 40, 50, 60}));

    auto rgba = Texture::Create(2, 1, TextureFormat::RGBA32);
    rgba->LoadRawData(std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128});
    EXPECT_EQ(rgba->ReadTexel(1, 0), Color32(40, 50, 60, 128));

    // the atlas clears a new texture with width x height x 4 zero bytes
    auto atlas = Texture::Create(16, 8, TextureFormat::ARGB32);
    // A new texture is already transparent black, so without this fill the zero bytes would leave
    // no visible trace.
    atlas->Fill({1, 2, 3, 4});
    atlas->LoadRawData(std::vector<uint8_t>(16 * 8 * 4, 0));
    EXPECT_EQ(atlas->ReadTexel(15, 7), Color32(0, 0, 0, 0));
    EXPECT_THROW(atlas->LoadRawData(std::vector<uint8_t>(16 * 8 * 4 - 1)), ArgumentException);
}

TEST(Texture, OnlyWhatWasAppliedCountsAsChangedAndOldCopiesTakeTheWhole)
{
    auto texture = Texture::Create(64, 64);
    const uint64_t made = texture->Revision();
    EXPECT_EQ(texture->ChangedSince(0), std::nullopt) << "a copy that never was takes everything";
    // An empty rectangle means the copy is up to date, while nullopt means it must take the whole
    // texture. Callers have to keep the two apart.
    EXPECT_EQ(texture->ChangedSince(made), PixelRect{});

    texture->Apply(); // nothing written: nothing to upload
    EXPECT_EQ(texture->Revision(), made);

    std::vector<Color32> block(4 * 4);
    texture->WriteBlock(8, 8, 4, 4, block);
    EXPECT_EQ(texture->ChangedSince(made), PixelRect{}) << "written but not applied";
    texture->Apply();
    EXPECT_EQ(texture->ChangedSince(made), (PixelRect{8, 8, 4, 4}));
    const uint64_t first = texture->Revision();
    texture->WriteBlock(20, 30, 4, 4, block);
    texture->Apply();
    EXPECT_EQ(texture->ChangedSince(first), (PixelRect{20, 30, 4, 4}));
    // The two applied blocks are joined into one bounding rectangle: x runs from 8 to 24 and y
    // from 8 to 34, hence 16x26, including texels between them that never changed.
    EXPECT_EQ(texture->ChangedSince(made), (PixelRect{8, 8, 16, 26})) << "a copy two revisions behind";

    // a copy so far behind that its changes were forgotten uploads the whole texture
    for (int i = 0; i < 40; ++i) {
        // Applying after each single texel makes every write a revision of its own, which is what
        // pushes the early ones out of the history.
        texture->WriteTexel(i, 0, {});
        texture->Apply();
    }
    EXPECT_EQ(texture->ChangedSince(made), std::nullopt);
    // Recent changes are still known: the last pass wrote x = 39 alone.
    EXPECT_EQ(texture->ChangedSince(texture->Revision() - 1), (PixelRect{39, 0, 1, 1}));
}

TEST(Texture, CompressionKeepsThePictureWithinATolerance)
{
    const std::vector<Color32> source = Gradient(64, 48);
    for (bool highQuality : {false, true}) {
        // Each quality needs a new texture, since a compressed one can be neither written nor
        // compressed again.
        auto texture = Texture::Create(64, 48, TextureFormat::RGBA32, false, "atlas");
        texture->WriteBlock(0, 0, 64, 48, source);
        texture->Compress(highQuality);
        EXPECT_EQ(texture->Format(), TextureFormat::ASTC_4x4);
        EXPECT_TRUE(texture->IsReadOnly());
        // 64x48 is 16 by 12 blocks of 4x4 texels, and an ASTC block takes 16 bytes.
        EXPECT_EQ(texture->RawData().size(), 16u * 12 * 16);
        std::vector<Color32> decoded = texture->ReadTexels();
        EXPECT_LE(LargestStep(decoded, source), highQuality ? 24 : 32) << "quality " << highQuality;
        // Compression is lossy, so single reads are compared with the decoded picture, not the
        // source. In the 4 wide block below, index 5 is column 1 of row 1, which is texel (61,
        // 41).
        EXPECT_EQ(texture->ReadTexel(37, 29), decoded[29 * 64 + 37]);
        EXPECT_EQ(texture->ReadBlock(60, 40, 4, 8)[5], decoded[41 * 64 + 61]);
        EXPECT_EQ(texture->ChangedSince(texture->Revision() - 1), std::nullopt) << "compression replaces it all";
    }
}

TEST(Texture, ACompressedTextureRefusesWritesWithAClearError)
{
    auto texture = Texture::Create(8, 8, TextureFormat::ARGB32, false, "assetpacker_atlas_128_0");
    texture->Compress(false);
    std::vector<Color32> one(1);
    try {
        texture->WriteBlock(0, 0, 1, 1, one);
        FAIL() << "a write went through";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "the texture \"assetpacker_atlas_128_0\" is compressed; its texels are read-only");
    }
    EXPECT_THROW(texture->WriteTexel(0, 0, {}), InvalidOperationException);
    EXPECT_THROW(texture->Fill({}), InvalidOperationException);
    // 256 bytes would be the right amount for an uncompressed 8x8 texture, so the size is not what
    // is refused.
    EXPECT_THROW(texture->LoadRawData(std::vector<uint8_t>(8 * 8 * 4)), InvalidOperationException);
    const uint64_t revision = texture->Revision();
    texture->Compress(true); // already compressed: nothing happens
    EXPECT_EQ(texture->Revision(), revision);
}

TEST(Texture, AMipChainIsCompressedLevelByLevel)
{
    auto texture = Texture::Create(20, 12, TextureFormat::RGBA32, true);
    texture->Fill({200, 100, 50, 255});
    texture->Compress(false);
    // An assertion rather than an expectation, because the lines below index into the levels. The
    // chain is 20x12, 10x6, 5x3, 2x1, 1x1, so it includes sizes that are no multiple of the 4x4
    // block.
    ASSERT_EQ(static_cast<int>(texture->CompressedLevels().size()), texture->MipmapCount());
    EXPECT_EQ(texture->CompressedLevels()[0].size(), Astc::CompressedSize(20, 12));
    EXPECT_EQ(texture->CompressedLevels()[1].size(), Astc::CompressedSize(10, 6));
    EXPECT_EQ(texture->CompressedLevels().back().size(), Astc::CompressedSize(1, 1));
    std::vector<Color32> smallest = Astc::Decompress4x4(texture->CompressedLevels().back(), 1, 1);
    EXPECT_NEAR(smallest[0].r, 200, 2); // a flat colour stays that colour down the chain
    EXPECT_NEAR(smallest[0].b, 50, 2);
}

TEST(Texture, ADestroyedTextureRefusesItsTexels)
{
    auto texture = Texture::Create(4, 4, TextureFormat::RGBA32, false, "gone");
    Ref<Texture> reference = texture.get();
    // The calls below still go through texture, so destroying must leave the C++ object in place
    // and only mark it as gone, while a Ref to it compares equal to null.
    DestroyImmediate(texture.get());
    EXPECT_TRUE(reference == nullptr);
    EXPECT_THROW(texture->ReadTexels(), InvalidOperationException);
    EXPECT_THROW(texture->Fill({}), InvalidOperationException);
}
