// The boot against a loopback update server that misbehaves, with damaged caches and storage
// faults, under the manual clock: the reads of the module end (in the packaged module, or in the
// boot screen's message when nothing loadable is left), a failed save records nothing, a full
// storage keeps the working cache, a record is trusted only with its module, and an oversized
// answer is refused.
#include "BootHarness.h"

#include "boot/ZipUtils.h"
#include "boot/utility.h"

#include <gtest/gtest.h>

namespace {

// Boots once so that the server's module (version 2) is cached and recorded.
void CacheTheServerModule(BootHarness& h)
{
    ASSERT_TRUE(h.Boot()) << h.message;
    ASSERT_EQ(h.moduleSource, "download");
    ASSERT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
}

void Damage(const std::string& path)
{
    auto bytes = BootHarness::Read(path);
    bytes[bytes.size() / 2] ^= 0x01;
    BootHarness::Write(path, bytes);
}

} // namespace

TEST(BootFaults, ReadsOfADamagedCacheEndInThePackagedModuleOrInTheMessageWhenNothingIsLeft)
{
    struct Case {
        std::string name;
        int serverVersionStatus; // 0: served
        bool packagedDamaged;
        int moduleRequests; // the bound: five direct reads before and five after the restart
        int versionRequests;
        bool handedOver;
    };
    for (const Case& c : std::vector<Case>{
             {"the server lacks the module", 0, false, 10, 2, true},
             // without the server's version no digest is known, so the module is never asked for
             {"the server lacks its version file", 500, false, 0, 20, true},
             {"the packaged module is damaged too", 0, true, 10, 2, false},
         }) {
        SCOPED_TRACE(c.name);
        BootHarness h;
        CacheTheServerModule(h);
        Damage(h.CachedModule());
        h.http.Status(h.ModulePath(), 404);
        if (c.serverVersionStatus) h.http.Status(BootHarness::ServerVersionPath(), c.serverVersionStatus);
        if (c.packagedDamaged) BootHarness::Write(h.PackagedModule(), {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'});
        const int moduleBefore = h.http.Hits(h.ModulePath());
        const int versionBefore = h.http.Hits(BootHarness::ServerVersionPath());

        EXPECT_EQ(h.Boot(), c.handedOver) << h.message;
        EXPECT_EQ(h.http.Hits(h.ModulePath()) - moduleBefore, c.moduleRequests);
        EXPECT_EQ(h.http.Hits("/ABResources/Android_All/quill_MD5"), 0) << "a module asked for without its digest";
        EXPECT_EQ(h.http.Hits(BootHarness::ServerVersionPath()) - versionBefore, c.versionRequests);
        EXPECT_EQ(h.Count("重新运行Dll版本检查流程"), 1) << "one restart, no more";
        if (c.handedOver) {
            EXPECT_EQ(h.moduleSource, "package");
            EXPECT_EQ(h.Count("the packaged module is loaded"), 1);
            EXPECT_EQ(h.Count("Quill: the game has started"), 1);
        } else {
            EXPECT_EQ(h.message, "------");
            EXPECT_NE(h.stopReason.find("no game module could be loaded: "), std::string::npos) << h.stopReason;
            EXPECT_NE(h.stopReason.find("quill"), std::string::npos) << "names the file: " << h.stopReason;
        }
        if (c.moduleRequests > 0) {
            // each failed read says why, with the server's answer
            EXPECT_EQ(h.Count("The game module could not be read: " + h.http.Url(h.ModulePath())), 10);
            EXPECT_GE(h.Count("HTTP/1.1 404 Not Found (status 404)"), 10);
        }
    }
}

TEST(BootFaults, AFailedSaveRecordsNothingAndTheNextBootDownloadsAgain)
{
    BootHarness h;
    // a folder where the store writes its temporary file: every save fails, and not for space
    const std::string blocker = h.CachedModule() + ".part";
    fs::create_directories(blocker);
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 5) << "each failed save spends an attempt";
    EXPECT_EQ(h.Count("DLL From Server failed: "), 5);
    EXPECT_EQ(h.Count("it could not be saved: "), 5);
    EXPECT_FALSE(fs::exists(h.CachedVersionFile())) << "nothing written, nothing recorded";
    EXPECT_FALSE(fs::exists(h.CachedModule()));
    EXPECT_EQ(h.moduleSource, "package");

    fs::remove(blocker);
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(h.ModulePath()), 6) << "the next boot downloads again";
    EXPECT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
    EXPECT_EQ(h.moduleSource, "download");
}

TEST(BootFaults, AFullStorageKeepsTheWorkingCacheAndItsRecord)
{
    BootHarness h;
    CacheTheServerModule(h);
    const auto working = BootHarness::Read(h.CachedModule());

    // a newer build on the server: the same image under another digest
    auto image = BootHarness::Read(QUILL_MODULE_PATH);
    image.insert(image.end(), {'v', '3'}); // trailing bytes, ignored by the loader
    const auto newer = ZipUtils::Compress(image);
    const std::string newerDigest = utility::Md5Of(newer);
    const std::string version2 = BootHarness::ReadText(h.root + "/server" + BootHarness::ServerVersionPath());
    std::string version3 = "1.0.3\n" + newerDigest + ".3" + version2.substr(version2.find('\n', 6));
    h.http.Text(BootHarness::ServerVersionPath(), version3);
    h.http.Bytes("/ABResources/Android_All/quill_MD5" + newerDigest, newer);
    // the store's temporary file lands on a device that is always full
    fs::create_symlink("/dev/full", h.CachedModule() + ".part");

    EXPECT_FALSE(h.Boot());
    EXPECT_EQ(h.message, "存储空间已满");
    EXPECT_NE(h.stopReason.find("could not be saved to " + h.CachedModule()), std::string::npos) << h.stopReason;
    EXPECT_EQ(BootHarness::Read(h.CachedModule()), working) << "the old module stays until the new one replaces it";
    EXPECT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
    EXPECT_FALSE(fs::exists(fs::symlink_status(h.CachedModule() + ".part")));

    // the server goes back to version 2: the cache still carries the game
    h.http.Text(BootHarness::ServerVersionPath(), version2);
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.moduleSource, "cache");
    EXPECT_EQ(h.Count("加载本地dll:"), 1);
}

TEST(BootFaults, ARecordIsTrustedOnlyWithItsModuleAndADirectReadIsRecorded)
{
    struct Case {
        std::string name;
        std::function<void(BootHarness&)> fault;
        int requestsOnTheNextBoot; // module requests of the boot after the fault
    };
    for (const Case& c : std::vector<Case>{
             {"the cached module was deleted", [](BootHarness& h) { fs::remove(h.CachedModule()); }, 1},
             {"the record names another module",
              [](BootHarness& h) {
                  std::ofstream(h.CachedVersionFile(), std::ios::trunc) << "0123456789ABCDEF0123456789ABCDEF.2";
              },
              1},
         }) {
        SCOPED_TRACE(c.name);
        BootHarness h;
        CacheTheServerModule(h);
        c.fault(h);
        ASSERT_TRUE(h.Boot()) << h.message;
        EXPECT_EQ(h.http.Hits(h.ModulePath()), 1 + c.requestsOnTheNextBoot);
        EXPECT_EQ(h.moduleSource, "download");
        EXPECT_EQ(BootHarness::ReadText(h.CachedVersionFile()), h.published.moduleDigest + ".2");
        EXPECT_EQ(BootHarness::Read(h.CachedModule()), BootHarness::Read(h.root + "/server" + h.ModulePath()));

        // the record and its module agree again: the boot after needs nothing from the server
        ASSERT_TRUE(h.Boot()) << h.message;
        EXPECT_EQ(h.http.Hits(h.ModulePath()), 1 + c.requestsOnTheNextBoot);
        EXPECT_EQ(h.moduleSource, "cache");
    }
}

TEST(BootFaults, AnOversizedAnswerIsRefusedAndTheBootGoesOnWithWhatIsInstalled)
{
    struct Case {
        std::string name;
        bool module; // else the version file
        std::string logged;
        int requests;
    };
    for (const Case& c : std::vector<Case>{
             {"a module announced at 1 GiB", true,
              "Body refused: 1073741824 bytes announced, the limit is 268435456 bytes", 5},
             {"a version file without end", false, "Body aborted: it grew past the limit of 1048576 bytes", 10},
         }) {
        SCOPED_TRACE(c.name);
        BootHarness h;
        const std::string path = c.module ? h.ModulePath() : BootHarness::ServerVersionPath();
        if (c.module) h.http.Announce(path, size_t(1) << 30, "x"); // then holds: only a refusal ends it
        else h.http.Endless(path);
        ASSERT_TRUE(h.Boot()) << h.message;
        EXPECT_EQ(h.http.Hits(path), c.requests);
        EXPECT_EQ(h.Count(c.logged), c.requests);
        EXPECT_EQ(h.moduleSource, "package");
        EXPECT_EQ(h.Count("Quill: the game has started"), 1);
    }
}
