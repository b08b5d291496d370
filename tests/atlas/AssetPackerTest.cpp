// The atlas builder: images from memory and from a loopback HTTP server packed into fixed-cell
// atlases, a full atlas compressed and the next one started, sprites that show exactly their
// source's texels, failed and damaged downloads logged without stopping the pack, the queue
// changing while files load, and the release of everything made.
#include "AtlasFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/base/Exceptions.h"
#include "support/ImageBytes.h"

#include <cstdio>

using namespace AtlasTest;
using DynamicAtlas::AssetPacker;
using Engine::Color32;
using Engine::LogType;
using Engine::Rect;
using Engine::Ref;
using Engine::Sprite;
using Engine::Texture;

namespace {

using AssetPackerTest = AtlasFixture;

// Runs the packer from queue to finished atlas. Each test queues textures or URLs, lets the
// fixture step frames until the pack routine ends, and then compares sprites, atlas texels, log
// lines and the completion count with what was queued. Log lines and completions add up over a
// whole test, so checks after a second pack include the first. The expected rectangles rest on
// 1024x1024 atlases with cells of 128, whose first free cell is at 896,896 and whose next ones
// follow leftwards and then row by row down.
std::string IconName(int index)
{
    char name[16];
    std::snprintf(name, sizeof(name), "icon%02d", index);
    return name;
}

// A real PNG whose header is rewritten to claim the size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height)
{
    return TestSupport::PngClaiming(Engine::ImageFromTexture(*Picture(1, 4, 4)), width, height);
}

} // namespace

// Cells of 128 without padding give 8 x 8 = 64 places in a 1024 atlas, so 65 is the smallest
// number of images that needs a second one.
TEST_F(AssetPackerTest, SixtyFiveImagesFillOneAtlasAndTheNextHoldsOne)
{
    std::vector<std::shared_ptr<Texture>> sources;
    const std::string missing = server.Url("/img/missing.png");
    for (int i = 0; i < 65; ++i) {
        auto picture = Picture(i, 32, 32, IconName(i));
        sources.push_back(picture);
        // Even images come from memory and odd ones from the server, so both kinds share one
        // atlas. A downloaded image is later found under its file name without the extension.
        if (i % 2 == 0) {
            ASSERT_TRUE(packer->AddTexture(picture));
        } else {
            server.Bytes("/img/" + IconName(i) + ".png", PngOf(*picture));
            ASSERT_TRUE(packer->AddTexture(server.Url("/img/" + IconName(i) + ".png")));
        }
        // The missing file is queued in the middle, so the unbroken run of rectangles checked
        // below also shows that a failed download takes no cell.
        if (i == 32) {
            ASSERT_TRUE(packer->AddTexture(missing));
        }
    }
    // the compression takes a quarter of a second of the manual clock
    onLine = [&](const std::string& message) {
        // The hook runs while the packer is writing the line, so the clock jumps in the middle of
        // its work.
        if (message == "满了，压缩一下") clock->Advance(0.25);
    };
    ASSERT_TRUE(Pack());

    EXPECT_EQ(completed, 1);
    // A single hit shows that a failed download is not tried again within the pack.
    EXPECT_EQ(server.Hits("/img/missing.png"), 1);
    EXPECT_EQ(Count(LogType::Error, "加载资源失败：" + missing), 1);
    EXPECT_EQ(Count(LogType::Log, "满了，压缩一下"), 1);
    // The figure is exactly the jump made by the hook, so no frame step of 1/60 second falls into
    // the measured time.
    EXPECT_EQ(Count(LogType::Log, "打图集时长:250ms"), 1);

    const std::vector<std::shared_ptr<Texture>> atlases = packer->GetTextures();
    ASSERT_EQ(atlases.size(), 2u);
    EXPECT_EQ(atlases[0]->Name(), "assetpacker_atlas_128_0");
    EXPECT_EQ(atlases[1]->Name(), "assetpacker_atlas_128_1");
    EXPECT_EQ(atlases[0]->Format(), Engine::TextureFormat::ASTC_4x4) << "the full atlas is compressed";
    EXPECT_EQ(atlases[1]->Format(), Engine::TextureFormat::ARGB32);
    for (const auto& atlas : atlases) {
        EXPECT_EQ(atlas->Width(), 1024);
        EXPECT_EQ(atlas->Height(), 1024);
        EXPECT_EQ(atlas->MipmapCount(), 1);
        EXPECT_EQ(atlas->WrapModeU(), Engine::TextureWrapMode::Clamp);
        EXPECT_EQ(atlas->WrapModeV(), Engine::TextureWrapMode::Clamp);
    }
    EXPECT_EQ(packer->GetSprites().size(), 65u);
    EXPECT_EQ(packer->GetSprite("missing"), nullptr);

    // placed from the last queued: icon64 in the far corner of the first atlas, then along the
    // top row and down, icon01 at the origin; icon00 alone in the far corner of the second
    const std::vector<std::vector<Color32>> texels = {atlases[0]->ReadTexels(), atlases[1]->ReadTexels()};
    // Compression loses detail, so the first atlas is judged by its worst difference after the
    // loop, while the second has to match exactly.
    int worstCompressed = 0;
    for (int i = 0; i < 65; ++i) {
        SCOPED_TRACE(IconName(i));
        std::shared_ptr<Sprite> sprite = packer->GetSprite(IconName(i));
        ASSERT_NE(sprite, nullptr);
        const int atlas = i == 0 ? 1 : 0;
        // k counts the images placed earlier in the same atlas. icon64 has k 0 and lands at
        // 896,896; icon57 has k 7 and ends that row at 0,896; icon56 has k 8 and starts the next
        // row at 896,768; icon01 has k 63 and reaches 0,0.
        const int k = i == 0 ? 0 : 64 - i;
        EXPECT_EQ(sprite->GetTexture(), atlases[atlas].get());
        EXPECT_EQ(sprite->TextureRect(), Rect((7 - k % 8) * 128.0f, (7 - k / 8) * 128.0f, 32, 32));
        EXPECT_EQ(sprite->Pivot(), Engine::Vector2(0, 0));
        EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
        EXPECT_EQ(sprite->Name(), IconName(i));
        const int difference = LargestDifference(texels[atlas], 1024, *sprite, *sources[i]);
        if (atlas == 1) EXPECT_EQ(difference, 0) << "an uncompressed atlas holds the source's texels exactly";
        else worstCompressed = std::max(worstCompressed, difference);
    }
    // every image differs from every other by 28 steps or more in red or green
    EXPECT_LE(worstCompressed, 8) << "ASTC keeps the smooth test pictures within a few steps";
    EXPECT_EQ(texels[1][0], Color32(0, 0, 0, 0)) << "the rest of an atlas is transparent black";
    // Texel 936,936 lies inside icon00's cell but outside its 32x32 picture, so the unused part of
    // an occupied cell must be clear as well.
    EXPECT_EQ(texels[1][(896 + 40) * 1024 + 896 + 40], Color32(0, 0, 0, 0));

    // a cell freed in the compressed atlas stays empty: the next image goes to the second atlas
    Ref<Sprite> removed(packer->GetSprite("icon10").get());
    packer->RemoveTextureById("icon10");
    EXPECT_EQ(packer->GetSprite("icon10"), nullptr);
    EXPECT_TRUE(removed == nullptr);
    ASSERT_TRUE(packer->AddTexture(Picture(70, 32, 32, "late")));
    ASSERT_TRUE(Pack());
    std::shared_ptr<Sprite> late = packer->GetSprite("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetTexture(), atlases[1].get());
    // 768 is 6 * 128, the cell to the left of icon00 in the second atlas.
    EXPECT_EQ(late->TextureRect(), Rect(768, 896, 32, 32));
    EXPECT_EQ(packer->GetTextures().size(), 2u);
    EXPECT_EQ(completed, 2);
}

TEST_F(AssetPackerTest, DamagedOrOversizedDownloadsAreLoggedAndThePackGoesOn)
{
    auto good = Picture(3, 32, 32);
    std::vector<uint8_t> damaged = PngOf(*Picture(4, 32, 32));
    // Flipping eight bytes in the middle leaves the start of the file intact, so it is still
    // recognised as a PNG and fails only when its contents are decoded.
    for (std::size_t at = damaged.size() / 2; at < damaged.size() / 2 + 8; ++at) damaged[at] ^= 0x5A;
    std::vector<uint8_t> truncated = TestSupport::EncodeJpeg(Engine::ImageFromTexture(*Picture(5, 32, 32)));
    // The first half keeps the JPEG's opening bytes, so the error speaks of a damaged JPEG and not
    // of an unknown format.
    truncated.resize(truncated.size() / 2);

    // The cases cover broken contents, a header that claims a huge size for a 4x4 picture, a file
    // that is no image, and a sound image one texel wider than the cell. The last is only a
    // warning, whose line carries no reason after the URL, so its text to find is empty and
    // matches any line.
    struct Case {
        std::string path;
        std::vector<uint8_t> bytes;
        LogType type;
        std::string says; // a part of the line after the URL
    } cases[] = {
        {"/bad/damaged.png", damaged, LogType::Error, "damaged PNG image"},
        {"/bad/truncated.jpg", truncated, LogType::Error, "damaged JPEG image"},
        {"/bad/huge.png", PngClaiming(100000, 100000), LogType::Error, "100000x100000 pixels is refused"},
        {"/bad/text.png", {'h', 'e', 'l', 'l', 'o'}, LogType::Error, "not a PNG or JPEG image"},
        {"/bad/wide.png", PngOf(*Picture(6, 129, 128)), LogType::Warning, ""},
    };
    server.Bytes("/good.png", PngOf(*good));
    for (const Case& c : cases) {
        server.Bytes(c.path, c.bytes);
        ASSERT_TRUE(packer->AddTexture(server.Url(c.path)));
    }
    ASSERT_TRUE(packer->AddTexture(server.Url("/good.png")));
    ASSERT_TRUE(Pack());

    EXPECT_EQ(completed, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An error line continues after the URL with a colon and the reason, whereas the size
        // warning puts the URL at its end.
        const std::string prefix = c.type == LogType::Error
                                       ? "加载资源失败：" + server.Url(c.path) + "："
                                       : "图片大小超过设置的CellSize:128x128：" + server.Url(c.path);
        const std::string line = Starting(c.type, prefix);
        // Starting returns an empty string when no line matches, so this check has to come before
        // the search for the reason, which an empty pattern would pass.
        EXPECT_NE(line, "") << "a line starting " << prefix;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
    EXPECT_EQ(packer->GetSprites().size(), 1u) << "only the good image is packed";
    std::shared_ptr<Sprite> sprite = packer->GetSprite("good");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(LargestDifference(sprite->GetTexture()->ReadTexels(), 1024, *sprite, *good), 0);
}

TEST_F(AssetPackerTest, QueueingChecksNamesAndTheCellSize)
{
    auto unnamed = Picture(1, 16, 16);
    EXPECT_FALSE(packer->AddTexture(unnamed));
    EXPECT_EQ(Count(LogType::Error, "需要设置唯一name"), 1);
    // A null texture throws, while a texture without a name is only logged and refused with false.
    EXPECT_THROW(packer->AddTexture(std::shared_ptr<Texture>()), Engine::ArgumentNullException);

    // The limit is inclusive and holds for each side alone: 128x128 fits, but one texel more in
    // either direction is refused.
    struct Case {
        int width, height;
        bool queued;
    } sizes[] = {{128, 128, true}, {129, 128, false}, {128, 129, false}, {1, 1, true}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Both oversized cases write the same line, so each case compares with the count taken
        // just before it.
        const int warningsBefore = Count(LogType::Warning, "图片大小超过设置的CellSize:128x128");
        const std::string name = "size" + std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(packer->AddTexture(Picture(2, c.width, c.height), name), c.queued);
        EXPECT_EQ(Count(LogType::Warning, "图片大小超过设置的CellSize:128x128"), warningsBefore + (c.queued ? 0 : 1));
    }
    ASSERT_TRUE(Pack());
    EXPECT_NE(packer->GetSprite("size128x128"), nullptr);
    EXPECT_NE(packer->GetSprite("size1x1"), nullptr);

    // a packed name is taken, whichever form names it; the file form takes the file's name
    EXPECT_FALSE(packer->AddTexture(Picture(3, 8, 8, "size1x1")));
    EXPECT_EQ(Count(LogType::Warning, "已经存在sprite:size1x1"), 1);
    const std::string url = "http://127.0.0.1:1/icons/size1x1.png";
    // The sprite name comes from the last part of the URL without its extension, here size1x1,
    // which is already packed. The warning quotes the URL as it was given.
    EXPECT_FALSE(packer->AddTexture(url));
    EXPECT_EQ(Count(LogType::Warning, "已经存在sprite:" + url), 1);
    EXPECT_TRUE(packer->AddTexture(url, "other")) << "under another name it is queued";

    ASSERT_TRUE(packer->AddTexture(Picture(4, 8, 8, "shop_a")));
    ASSERT_TRUE(packer->AddTexture(Picture(5, 8, 8, "shop_b")));
    // The entry was queued under the name "other", yet its URL is enough to find it.
    packer->RemoveTextureByName(url); // still queued: it leaves the queue and is never fetched
    ASSERT_TRUE(Pack());
    EXPECT_EQ(packer->GetSprite("other"), nullptr);
    EXPECT_EQ(packer->GetSprites("shop_").size(), 2u);
    EXPECT_EQ(packer->GetSprites("").size(), 4u);
    // The four are size128x128, size1x1, shop_a and shop_b; the refused and removed entries left
    // nothing behind.
    EXPECT_EQ(packer->GetSprites().size(), 4u);
}

TEST_F(AssetPackerTest, AFreedCellTakesTheNextImageWhole)
{
    auto small = Picture(1, 40, 30, "small");
    ASSERT_TRUE(packer->AddTexture(small));
    ASSERT_TRUE(Pack());
    std::shared_ptr<Sprite> first = packer->GetSprite("small");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TextureRect(), Rect(896, 896, 40, 30)) << "the image's own size at its cell's origin";
    EXPECT_EQ(first->NativeSize(), Engine::Vector2(40, 30));
    Ref<Sprite> firstRef(first.get());
    // The test gives up its own hold first, so that the removal below can destroy the sprite at
    // once and the Ref can show it.
    first.reset();

    packer->RemoveTexture(small); // no longer queued: the sprite of the texture's name goes
    EXPECT_EQ(packer->GetSprite("small"), nullptr);
    EXPECT_TRUE(firstRef == nullptr);

    // This image fills the cell to its edges, so any texel left from the 40x30 one would show.
    // Pictures 1 and 9 share their red value but differ by 28 in green.
    auto whole = Picture(9, 128, 128, "whole");
    ASSERT_TRUE(packer->AddTexture(whole));
    ASSERT_TRUE(Pack());
    std::shared_ptr<Sprite> second = packer->GetSprite("whole");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TextureRect(), Rect(896, 896, 128, 128));
    EXPECT_EQ(LargestDifference(second->GetTexture()->ReadTexels(), 1024, *second, *whole), 0)
        << "the old image's texels are painted over";
}

TEST_F(AssetPackerTest, TheQueueMayChangeWhileFilesLoad)
{
    auto a = Picture(1, 32, 32, "a");
    auto sameName = Picture(2, 32, 32, "a");
    auto c = Picture(3, 32, 32, "c");
    auto gone = Picture(4, 32, 32, "gone");
    auto b = Picture(5, 32, 32);
    // The server holds back its answer for this file, which stops the pack at a known point while
    // the queue is changed.
    server.Stall("/slow/b.png");
    ASSERT_TRUE(packer->AddTexture(a));
    ASSERT_TRUE(packer->AddTexture(sameName)) << "only packed names are checked when queueing";
    ASSERT_TRUE(packer->AddTexture(gone));
    ASSERT_TRUE(packer->AddTexture(server.Url("/slow/b.png")));
    ASSERT_TRUE(packer->AddTexture(c));

    // The routine is started by hand because Pack would run it to its end and leave no moment to
    // change the queue. No frame is stepped before the wait below, so the request has to go out
    // during this start.
    Engine::RoutineHandle routine = packer->StartRoutine("Packer", packer->Packer());
    ASSERT_TRUE(server.WaitForHits("/slow/b.png", 1));
    // If the routine were already done, the changes below would test nothing, so the test stops
    // here.
    ASSERT_FALSE(routine.IsDone());
    // while b loads: one entry leaves the queue, one joins it, one texture is destroyed
    packer->RemoveTextureById("c");
    auto d = Picture(6, 32, 32, "d");
    ASSERT_TRUE(packer->AddTexture(d));
    // The texture is destroyed while shared pointers to it still exist, so the packer meets a
    // non-null pointer to a dead object.
    Engine::DestroyImmediate(gone.get());
    // The image is set before the release, so that the waiting request is answered with it.
    server.Bytes("/slow/b.png", PngOf(*b));
    server.Release("/slow/b.png");
    ASSERT_TRUE(Finish(routine));

    EXPECT_EQ(completed, 1);
    ASSERT_NE(packer->GetSprite("a"), nullptr);
    EXPECT_NE(packer->GetSprite("b"), nullptr);
    EXPECT_EQ(packer->GetSprite("c"), nullptr) << "taken out of the queue before it was placed";
    EXPECT_EQ(packer->GetSprite("gone"), nullptr);
    EXPECT_EQ(packer->GetSprite("d"), nullptr) << "queued during the pack: for the next one";
    EXPECT_EQ(Count(LogType::Warning, "已经存在sprite:a"), 1) << "the second image named a is refused";
    EXPECT_NE(Starting(LogType::Error, "AssetPacker: the texture of \"gone\" was destroyed"), "");
    std::shared_ptr<Sprite> first = packer->GetSprite("a");
    EXPECT_EQ(LargestDifference(first->GetTexture()->ReadTexels(), 1024, *first, *a), 0)
        << "the first image keeps its cell";
    EXPECT_EQ(packer->GetSprites().size(), 2u);

    ASSERT_TRUE(Pack());
    EXPECT_NE(packer->GetSprite("d"), nullptr);
    // Only d has joined a and b. The refused second a and the destroyed texture do not return in
    // the next pack.
    EXPECT_EQ(packer->GetSprites().size(), 3u);
    EXPECT_EQ(completed, 2);
}

TEST_F(AssetPackerTest, ASettingWithoutACellStopsThePackWithAnError)
{
    // the settings hold from the first atlas, which the first frame makes
    packer = Engine::SceneObject::Create("Cells")->AttachComponent<AssetPacker>();
    // A cell 2048 wide cannot fit an atlas of 1024, so there is no place for even one image. The
    // width is set before the frame below because a later change would miss the first atlas.
    packer->CellWidth = 2048;
    // The fixture's listener sits on its own packer, so this new one needs another to be counted.
    packer->OnCompleted.AddListener(Engine::Callback<void()>::FromCallable([this] { ++completed; }));
    loop->StepFrame(1.0 / 60);
    ASSERT_TRUE(packer->AddTexture(Picture(1, 32, 32, "a")));
    ASSERT_TRUE(Pack());
    ASSERT_TRUE(packer->AddTexture(Picture(2, 32, 32, "b")));
    ASSERT_TRUE(Pack());

    EXPECT_EQ(completed, 2) << "the completion is still raised";
    // Each pack writes its own line, and both say 1 image. The image of the first pack has
    // therefore left the queue; otherwise the second line would count 2.
    EXPECT_EQ(Count(LogType::Error, "AssetPacker: no cell of 2048x128 with padding 0 fits an atlas of 1024x1024; "
                                    "1 images were not packed"),
              2);
    EXPECT_EQ(packer->GetTextures().size(), 1u) << "no atlas is made for nothing";
    EXPECT_TRUE(packer->GetSprites().empty());
}

TEST_F(AssetPackerTest, DisposeAndDestroyReleaseEverythingMade)
{
    server.Bytes("/b.png", PngOf(*Picture(2, 32, 32)));
    ASSERT_TRUE(packer->AddTexture(Picture(1, 32, 32, "a")));
    ASSERT_TRUE(packer->AddTexture(server.Url("/b.png")));
    ASSERT_TRUE(Pack());
    ASSERT_EQ(packer->GetSprites().size(), 2u);
    // These Refs watch the atlas and the sprites without keeping them alive, so each null check
    // below tells of a real destruction.
    Ref<Texture> atlas(packer->GetTextures().at(0).get());
    Ref<Sprite> spriteA(packer->GetSprite("a").get());
    Ref<Sprite> spriteB(packer->GetSprite("b").get());
    ASSERT_TRUE(atlas && spriteA && spriteB);
    std::shared_ptr<Sprite> held = packer->GetSprite("b"); // a caller that still holds a sprite

    packer->Dispose();
    // No frame has run since Dispose. Only the packer held this sprite, so it is gone at once,
    // while the sprite held by the test is checked after the next frame.
    EXPECT_TRUE(spriteA == nullptr);
    EXPECT_TRUE(packer->GetTextures().empty());
    EXPECT_TRUE(packer->GetSprites().empty());
    loop->StepFrame(1.0 / 60); // destruction at the end of the frame reaches what others hold
    EXPECT_TRUE(atlas == nullptr);
    EXPECT_TRUE(spriteB == nullptr);
    // The shared pointer still owns the memory, so the object can be asked about its state
    // although the Ref to it already reads null.
    EXPECT_TRUE(held->IsDestroyed());
    EXPECT_EQ(held->GetTexture(), nullptr);

    // the listeners went with it; the next pack starts a new first atlas
    ASSERT_TRUE(packer->AddTexture(Picture(3, 32, 32, "c")));
    ASSERT_TRUE(Pack());
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(packer->GetTextures().size(), 1u);
    // The number in the name starts again at 0 after Dispose instead of counting on from the
    // earlier atlas.
    EXPECT_EQ(packer->GetTextures()[0]->Name(), "assetpacker_atlas_128_0");
    Ref<Texture> second(packer->GetTextures()[0].get());
    Ref<Sprite> spriteC(packer->GetSprite("c").get());

    Engine::Destroy(object); // destroying the component disposes of what it made
    // Destroy takes effect with the frame, so the Refs are read only after this step.
    loop->StepFrame(1.0 / 60);
    EXPECT_TRUE(second == nullptr);
    EXPECT_TRUE(spriteC == nullptr);
}
