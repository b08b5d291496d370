// Boots against a loopback update server with a newer module: the download is verified before it
// is cached, the cache before it is loaded, and a full storage shows on the boot screen.
#include "../modules/ModuleImage.h"
#include "BootHarness.h"

#include "boot/ModuleFileStore.h"
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/core/base/Exceptions.h"
#include "platform/modules/FrameworkModules.h"

#include <gtest/gtest.h>

TEST(BootWithModule, AFreshInstallDownloadsVerifiesCachesLoadsAndTheSecondBootUsesTheCache)
{
    BootHarness h;
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 1);
    // The cache holds the module exactly as served, still compressed, so its digest can be
    // compared with the recorded one.
    EXPECT_EQ(BootHarness::Read(h.CachedModule()), BootHarness::Read(h.root + "/server" + h.ModulePath()));
    // The record is the digest, a dot and the module version, here 2 as published to the server.
    EXPECT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
    for (const auto& name : Engine::PrecompiledModuleNames())
        EXPECT_EQ(h.Count("LoadMetadataForAOTAssembly:" + name + ". mode:Superset ret:OK"), 1) << name;
    EXPECT_EQ(h.Count("加载本地dll:"), 1);
    EXPECT_EQ(h.Count("DLL Load"), 1);
    EXPECT_EQ(h.Count("Quill: the game has started"), 1);

    ASSERT_TRUE(h.Boot()) << h.message;
    // Hits adds up over the harness's life, while Boot clears the log, so a total of 1 means no
    // new request and the line counts below belong to the second boot alone.
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 1) << "the second boot downloads nothing";
    EXPECT_EQ(h.Count("DLL From Server:"), 0);
    EXPECT_EQ(h.Count("加载本地dll:"), 1);
    EXPECT_EQ(h.Count("Quill: the game has started"), 1);
}

TEST(BootWithModule, ServerBytesThatMissTheirDigestAreNeverWrittenNorRunAndThePackagedModuleLoads)
{
    BootHarness h;
    // A well-formed compressed stream of 4096 equal bytes: it would unpack without error, so the
    // digest is what has to reject it.
    auto wrong = ZipUtils::Compress(std::vector<uint8_t>(4096, 0x90));
    // Replaces the answer at the module's path, while the version file still announces the
    // published digest.
    h.http.Bytes(h.ModulePath(), wrong);
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 5) << "the attempt budget of the download";
    EXPECT_EQ(h.Count(h.published.moduleDigest + " received " + utility::Md5Of(wrong)), 5) << "both digests named";
    EXPECT_FALSE(fs::exists(h.CachedModule()));
    EXPECT_FALSE(fs::exists(h.CachedModule() + ".part"));
    EXPECT_EQ(h.Count("保存服务端dll到本地:"), 0);
    EXPECT_EQ(h.Count("加载包内dll:"), 1);
    EXPECT_EQ(h.Count("Quill: the game has started"), 1);
}

TEST(BootWithModule, ADamagedCachedModuleIsNotLoadedAndTheServerCopyTakesItsPlace)
{
    BootHarness h;
    ASSERT_TRUE(h.Boot()) << h.message;
    auto good = BootHarness::Read(h.CachedModule());
    auto damaged = good;
    // One flipped bit keeps the file's length and leaves the version record untouched. The record
    // still matches the server, so no download is due and the damage shows when the cached module
    // is about to be loaded.
    damaged[damaged.size() / 2] ^= 0x01; // still a zlib stream header, wrong digest
    {
        // The inner scope closes the stream, so the damaged bytes are on disk before the next boot
        // reads them.
        std::ofstream out(h.CachedModule(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    }
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.Count("摘要不符，不加载"), 1);
    EXPECT_EQ(h.Count("直接从服务端读取dll"), 1);
    // The total covers both boots: the first one's download plus the read that replaced the
    // damaged copy.
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 2) << "one download, one direct read";
    EXPECT_EQ(BootHarness::Read(h.CachedModule()), good) << "the direct read refreshed the cache";
    EXPECT_EQ(h.Count("Quill: the game has started"), 1);
}

TEST(BootWithModule, AFullStorageWhileSavingShowsOnTheBootText)
{
    BootHarness h;
    // Replaces the store's write for the whole process. It throws before touching the disk, so no
    // cached module can appear.
    ModuleFileStore::write = [](const std::string& path, const std::vector<uint8_t>&) {
        throw Engine::IOException("Disk full. Path " + path);
    };
    bool handedOver = h.Boot();
    // Reset before the expectations, since the static hook outlives this harness and would make
    // saves in later tests fail.
    ModuleFileStore::write = nullptr;
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(h.message, "存储空间已满");
    EXPECT_FALSE(fs::exists(h.CachedModule()));
}

TEST(BootWithModule, AModuleOfAnotherFrameworkBuildIsRefusedAtLoadAndTheBootShowsTheFailure)
{
    BootHarness h;
    // The version file below carries this image's own digest, so the download passes verification
    // and the refusal has to come from the loader.
    auto foreign = ZipUtils::Compress(QuillImageFromAnotherFramework());
    const std::string digest = utility::Md5Of(foreign);
    // Rebuilds the version file by its lines: the version, then digest and module version joined
    // by a dot, then one name:digest line for each metadata file. The metadata digests are the
    // published ones, so the module is the one thing that differs.
    std::string version = "1.0.2\n" + digest + ".2";
    for (const auto& [name, metadataDigest] : h.published.metadataDigests)
        version += "\n" + name + ":" + metadataDigest;
    h.http.Text("/ABResources/Android_All/version.bytes", version);
    h.http.Bytes("/ABResources/Android_All/quill_MD5" + digest, foreign);

    EXPECT_FALSE(h.Boot());
    EXPECT_EQ(h.message, "------");
    // The packaged module is not tried after the refusal: a second load would raise this count to
    // 2.
    EXPECT_EQ(h.Count("DLL Load"), 1) << "one load, refused";
    EXPECT_EQ(h.Count("no game module could be loaded: "), 1) << "the stop names its cause";
    EXPECT_EQ(h.Count("was built against another framework build"), 2) << "in the refusal and in the stop line";
    EXPECT_EQ(h.Count("DLL 加载失败"), 1);
    EXPECT_EQ(h.Count("Quill: the game has started"), 0);
}

TEST(BootWithModule, VersionFilesWithCrLfLineEndsStillUpdate)
{
    // Turns each line feed into CR LF and ends the text with one more, so "a\nb" becomes
    // "a\r\nb\r\n". The last line then carries a carriage return too, and an empty line may follow
    // it.
    auto crLf = [](const std::string& text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out + "\r\n";
    };
    for (bool packagedToo : {false, true}) {
        SCOPED_TRACE(packagedToo ? "server and package" : "server");
        BootHarness h;
        const std::string serverVersion = "/ABResources/Android_All/version.bytes";
        h.http.Text(serverVersion, crLf(BootHarness::ReadText(h.root + "/server" + serverVersion)));
        // The packaged version file is rewritten in the device's resources before the boot reads
        // it.
        if (packagedToo) h.device->Resources().Put("version", crLf(*h.device->Resources().LoadText("version")));
        ASSERT_TRUE(h.Boot()) << h.message;
        EXPECT_EQ(h.Count("服务端版本文件出错"), 0);
        EXPECT_EQ(h.http.Hits(h.ModulePath()), 1) << "the newer module was downloaded";
        // An exact comparison, so a carriage return left on the digest line would show up in the
        // record.
        EXPECT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
        EXPECT_EQ(h.Count("加载本地dll:"), 1);
        // General has its own name:digest line in the version file, so this covers the lines after
        // the module's as well.
        EXPECT_EQ(h.Count("LoadMetadataForAOTAssembly:General. mode:Superset ret:OK"), 1);
    }
}
