// zlib streams and the custom resource pack, including a pack written by stagehand-publish, two
// records of one name and records that run past the end; file digests and the scene helpers.
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/core/Clock.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/base/Exceptions.h"
#include "services/FreshDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// Keeps each char as one byte, so UTF-8 literals such as "资源" can be compared byte for byte with
// what a stream or a pack gives back.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Parent folders are made first, so a caller can name a nested path. The stream is a temporary
// that closes at the end of its statement, so the content is written out before the caller runs
// the publisher or takes a digest.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(ZipUtils, RoundTripsAcrossManyReadChunksAndRaisesForBadOrCutStreams)
{
    // past the module image's first reserved room, so the in-place inflate has to grow it
    std::vector<uint8_t> data(3000000);
    // The cast keeps bits 3 to 10 of the product, so the bytes run 0, 221 and so on (7919 >> 3 is
    // 989, less 768) and repeat every 2048 bytes.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7919) >> 3);
    auto packed = ZipUtils::Compress(data);
    EXPECT_EQ(packed[0], 0x78) << "a zlib header";
    EXPECT_EQ(ZipUtils::Decompress(packed), data);
    Engine::ModuleImage image = ZipUtils::DecompressModule(packed);
    // This has to stop the test on a mismatch: std::equal below walks data's length and would read
    // past the end of a shorter image.
    ASSERT_EQ(image.Size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.Bytes().begin()));
    EXPECT_EQ(ZipUtils::DecompressAsString(ZipUtils::Compress(Bytes("资源"))), "资源");

    // Half of a good stream still has its valid header, so this one fails for its missing end. The
    // text fails at the header, and the empty vector has no header at all.
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    for (const auto& bad : {cut, Bytes("not a zlib stream"), std::vector<uint8_t>{}}) {
        EXPECT_THROW(ZipUtils::Decompress(bad), Engine::IOException);
        EXPECT_THROW(ZipUtils::DecompressModule(bad), Engine::IOException);
    }
}

TEST(ResourcePack, APackWrittenByThePublisherReadsBack)
{
    ServicesTest::TemporaryFolder scratch; // removed when the test ends, however it ends
    const fs::path dir = scratch.Path();
    WriteFile(dir / "in" / "configs" / "level1.json", "{\"waves\":3}");
    WriteFile(dir / "in" / "名字.txt", "你好");
    WriteFile(dir / "in" / "empty.bin", "");
    std::string command = std::string(STAGEHAND_PUBLISH_PATH) + " --pack " + (dir / "in").string() + " --pack-out " +
                          (dir / "out.pack").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::ifstream in(dir / "out.pack", std::ios::binary);
    // istreambuf_iterator reads raw bytes and skips no whitespace, which formatted reading would
    // do.
    std::vector<uint8_t> pack{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto files = utility::uncompressCustomPack(pack);
    // Three entries, so the empty file has a record of its own and is not dropped.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("configs/level1.json"), Bytes("{\"waves\":3}"));
    EXPECT_EQ(files.at("名字.txt"), Bytes("你好"));
    EXPECT_TRUE(files.at("empty.bin").empty());
}

TEST(ResourcePack, ALaterRecordOfANameWinsAndAnEmptyPackIsEmpty)
{
    // A varint byte carries seven bits, so one byte reaches 127; 300 is 2 * 128 + 44 and needs a
    // second.
    std::string longName(300, 'n'); // a name length of two varint bytes
    auto files = utility::uncompressCustomPack(
        utility::compressCustomPack({{"a.txt", Bytes("first")}, {longName, Bytes("x")}, {"a.txt", Bytes("second")}}));
    // Three records go in and two names come out: the second "a.txt" replaces the first instead of
    // adding to it or raising.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("a.txt"), Bytes("second"));
    EXPECT_EQ(files.at(longName), Bytes("x"));
    EXPECT_TRUE(utility::uncompressCustomPack(utility::compressCustomPack({})).empty());
}

TEST(ResourcePack, RecordsThatRunPastTheEndRaiseInsteadOfReadingOn)
{
    // The broken records are wrapped in a valid zlib stream, so inflating succeeds and the
    // exception has to come from reading the records.
    auto raw = [](std::vector<uint8_t> bytes) { return ZipUtils::Compress(bytes); };
    // The layout the cases break is a four-byte count, low byte first, then for each record a
    // varint name length, the name, a four-byte content length and the content. In the first case
    // the only record is whole, and the count of 2 sends the reader past the end. Four 0xFF bytes
    // are -1 as a signed length, and a run of 0xFF name length bytes always announces another
    // byte.
    struct Case {
        const char* what;
        std::vector<uint8_t> pack;
    } cases[] = {
        {"count promises two records, one follows", raw({2, 0, 0, 0, 1, 'a', 1, 0, 0, 0, 'x'})},
        {"content longer than the pack", raw({1, 0, 0, 0, 1, 'a', 100, 0, 0, 0, 'x'})},
        {"name longer than the pack", raw({1, 0, 0, 0, 50, 'a'})},
        {"length cut", raw({1, 0, 0, 0, 1, 'a', 1, 0})},
        {"count cut", raw({1, 0})},
        {"negative length", raw({1, 0, 0, 0, 1, 'a', 0xFF, 0xFF, 0xFF, 0xFF})},
        {"endless name length", raw({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : cases) EXPECT_THROW(utility::uncompressCustomPack(c.pack), Engine::Exception) << c.what;
}

TEST(ResourcePack, APackThatInflatesPastTheCapIsRefused)
{
    // one record of a mebibyte of zeros: about a kilobyte of zlib
    const auto pack = utility::compressCustomPack({{"zeros.bin", std::vector<uint8_t>(1 << 20, 0)}});
    // A small pack shows that its packed size says nothing about what it inflates to, so the cap
    // has to count output.
    ASSERT_LT(pack.size(), 8192u);
    // The cap of 524288 bytes is half of the content's 1048576. The 2 MiB cap on the next line
    // leaves room for the content and its record fields.
    EXPECT_THROW(utility::uncompressCustomPack(pack, 512 * 1024), Engine::IOException);
    EXPECT_EQ(utility::uncompressCustomPack(pack, 2 << 20).at("zeros.bin").size(), 1u << 20);

    // the cap is on the inflated bytes: exactly the cap is still read
    const std::vector<uint8_t> bytes(100000, 7);
    // Plain streams are used here because a pack adds its count, name and lengths to the inflated
    // size. 100000 bytes pass a cap of 100000 and raise at 99999.
    EXPECT_EQ(ZipUtils::Decompress(ZipUtils::Compress(bytes), bytes.size()), bytes);
    EXPECT_THROW(ZipUtils::Decompress(ZipUtils::Compress(bytes), bytes.size() - 1), Engine::IOException);
}

TEST(Utility, Md5SumIsUpperCaseHexOfTheWholeFile)
{
    ServicesTest::TemporaryFolder scratch; // removed when the test ends, however it ends
    const fs::path dir = scratch.Path();
    WriteFile(dir / "f", "abc");
    // The literal also fixes the letter case: a digest in lower-case hex would fail.
    EXPECT_EQ(utility::Md5Sum((dir / "f").string()), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_THROW(utility::Md5Sum((dir / "missing").string()), Engine::IOException);
}

TEST(Utility, SceneHelpers)
{
    Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
    auto* root = Engine::SceneObject::Create("Root");
    auto* a = Engine::SceneObject::Create("A", root);
    auto* deep = Engine::SceneObject::Create("Target", a);
    // Shares its name with the deeper object and sits directly under the root, so a breadth-first
    // search would return this one instead.
    auto* b = Engine::SceneObject::Create("Target", root);
    EXPECT_EQ(utility::GetHierarchy(deep), "Root\\A\\Target");
    EXPECT_EQ(utility::GetHierarchy(nullptr), "");
    EXPECT_EQ(utility::FindAllChildByName(root, "Target"), deep) << "depth first: A's subtree before the later sibling";
    EXPECT_EQ(utility::FindAllChildByName(a, "Nope"), nullptr);
    (void)b;
    // Set on the root alone; the checks on a grandchild and a child show that it reaches the whole
    // subtree.
    utility::SetLayer(root, 5);
    EXPECT_EQ(deep->Layer(), 5);
    EXPECT_EQ(b->Layer(), 5);

    // Angles are taken in the x-z plane from +x towards +z. Height does not count: {1, 5, 1} gives
    // the 45 degrees of {1, 0, 1}. Straight along -z the expected result is 0, not -90 or 270.
    struct Case {
        Engine::Vector3 to;
        float degrees;
    } cases[] = {{{1, 0, 0}, 0}, {{0, 0, 1}, 90}, {{-1, 0, 0}, 180}, {{0, 0, -1}, 0}, {{1, 5, 1}, 45}};
    for (const auto& c : cases)
        EXPECT_NEAR(utility::GetAngle({0, 0, 0}, c.to), c.degrees, 1e-3) << c.to.x << "," << c.to.z;
    // The same quarter turn as the 90 degree case, in radians: half of pi.
    EXPECT_NEAR(utility::GetAngleR({0, 0, 0}, {0, 0, 1}), 1.5707964f, 1e-5);
}
