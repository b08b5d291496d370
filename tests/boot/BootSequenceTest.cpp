// The boot frame by frame against loopback update servers: the resource-path file by the first
// and the second method, the watchdog, the fail-over to the backup server and the stops with a
// message, the platform branch, the installed-version checks, the server version file, the
// module-version decision and every file the boot writes.
#include "BootFixture.h"

#include "boot/GameConfigParams.h"
#include "boot/SDKLogoDLL.h"
#include "boot/SceneData.h"
#include "boot/UrlManager.h"

#include <filesystem>

using namespace BootTest;
using Engine::PlatformId;

namespace {

// Gives the tests below their own suite name. GoogleTest builds a new object for each of them, so
// both servers, their hit counts, the log and the clock start fresh per test, but not per case of
// a loop inside one.
class Boot : public BootFixture {};

// Compared with the whole screen text, so the leading blank of the English message counts. Among
// the languages tried here only "en" brings the English one; "ko" and no language at all bring the
// Chinese one.
const char* const kChineseStop = "无法加载资源配置文件，请确认能够访问网络";
const char* const kEnglishStop = " Resource configuration files download failed, please check your internet connection";

} // namespace

TEST_F(Boot, FirstMethodFetchesResourcePathsAndTheBootWritesItsFiles)
{
    Package("1.2.3\nabc.5\nGeneral:g1", "openlog,none\npackageall,true\n");
    // The line for "other" must be passed over. Had it been applied, the language would be "ko"
    // and the sub-path "/elsewhere".
    primary.Text(ServerPath("res_path.txt"),
                 "other,elsewhere,lang=ko\ntest,v1,lang=zh;md5fn=1;openlog=127.0.0.1:9999;fullpackage=0;\n");
    primary.Text(ServerPath("version.bytes", "/v1"), "1.2.4\nabc.5\nGeneral:g2");
    StartBoot();
    // This log line marks the point where the server's version file has been handled. It is an
    // ASSERT because the checks below mean nothing if the boot never got that far.
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));

    // one request by the first method, with the cache-busting suffix; the second never ran
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 1);
    // A search that may only match at position 0 is a "starts with" test. The part after the "?"
    // is left out because the test cannot know it.
    EXPECT_EQ(primary.LastTarget(ServerPath("res_path.txt")).rfind(ServerPath("res_path.txt") + "?", 0), 0u);
    EXPECT_EQ(boot->webRequest, nullptr);
    EXPECT_EQ(boot->LocalServer, 10);

    // the matching line: sub-path and parameters; the percent-encoded server was used decoded
    EXPECT_EQ(SceneData::_channelID, "test");
    // The file says "v1" and the boot adds the slash, which is why the version file above is
    // served below "/v1".
    EXPECT_EQ(UrlManager::serverRootPath(), "/v1");
    EXPECT_EQ(GameConfigParams::getParam("updateserver"), Base(primary));
    EXPECT_EQ(GameConfigParams::getParam("lang"), "zh");
    EXPECT_TRUE(log.Has("是否整包:True"));
    EXPECT_FALSE(SceneData::isPackageAll);
    EXPECT_TRUE(log.Has("设置参数:openlog=127.0.0.1:9999"));
    EXPECT_TRUE(RemoteLogSender::SendUDP);
    EXPECT_FALSE(RemoteLogSender::IsLogToFile);
    EXPECT_EQ(RemoteLogSender::IpAddress, "127.0.0.1");
    EXPECT_EQ(RemoteLogSender::Port, 9999);
    // Must stop the test on failure, since the next line dereferences the pointer.
    ASSERT_NE(RemoteLogSender::Parameters, nullptr);
    EXPECT_EQ(RemoteLogSender::Parameters->getParam("market"), "test");

    // the files in the resource root, exactly
    EXPECT_EQ(ReadFile(Root() + "info.bytes"), "build 2026-12-23 10:00");
    // Only the third number of the packaged "1.2.3" is stored. The module file beside it takes the
    // whole second line, "abc.5".
    EXPECT_EQ(ReadFile(Root() + "version.bytes"), "3");
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), "abc.5");
    EXPECT_TRUE(log.Has("首次运行，时间信息build 2026-12-23 10:00"));
    // Package and server both name "abc.5", so there is nothing to download although the resource
    // version rose from 3 to 4.
    EXPECT_FALSE(boot->loadDllBegin);

    // the parameters of the installed package and of the server
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{{"packversion", "1.2"},
                                                                              {"inlayresversion", "3"},
                                                                              {"resversion", "3"},
                                                                              {"serverversion", "1.2.4"},
                                                                              {"serverresversion", "4"},
                                                                              {"serverpackversion", "1.2"}})
        EXPECT_EQ(GameConfigParams::getParam(key), value) << key;
    // "abc.5" is split at the dot into the digest "abc" and the version 5.
    EXPECT_EQ(boot->dllLocalInlayVersion, 5);
    EXPECT_EQ(boot->dllLocalInLayMD5, "abc");
    // The packaged file said "g1"; the server's value has replaced it.
    EXPECT_EQ(GameConfigParams::m_aotMD5.at("General"), "g2");
}

TEST_F(Boot, StalledRequestIsAbandonedAfterJustOverSixSecondsAndRetried)
{
    Package();
    // Set before the boot starts, because the first frame already sends the request.
    primary.Stall(ServerPath("res_path.txt"));
    primary.Text(ServerPath("version.bytes"), "1.2.3\nabc.5");
    StartBoot(); // the request leaves at 0.25 s
    // The server must hold the first request before its route changes on the next line. Otherwise
    // that request could get the good answer and no retry would be seen.
    ASSERT_TRUE(primary.WaitForHits(ServerPath("res_path.txt"), 1));
    primary.Text(ServerPath("res_path.txt"), "test,,lang=en");

    // 24 frames of 0.25 s add up to exactly 6, so this checks that the limit itself does not yet
    // count as too long.
    Advance(6.0); // 6 s since the request: not yet given up
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 1);
    EXPECT_EQ(boot->LocalServer, 10);
    loop->StepFrame(frame); // 6.25 s
    EXPECT_EQ(boot->LocalServer, 9);
    ASSERT_TRUE(RunUntil([&] { return boot->resPathData.has_value(); }));
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 2);
    EXPECT_EQ(GameConfigParams::getParam("lang"), "en");
    // Success puts the counter back to 10, so the attempt lost here is not missing from the
    // version file's attempts, which use the same counter.
    EXPECT_EQ(boot->LocalServer, 10);
}

// Each case expects ten requests by the first method and three by the second, 13 in all, before
// the message appears.
TEST_F(Boot, SecondMethodGetsThreeAttemptsAfterTheRoutineGaveUpThenTheBootStops)
{
    struct Case {
        std::string config;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"", kChineseStop},
             {"lang,en\n", kEnglishStop},
             {"lang,ko\n", kChineseStop},
             // a backup that is the primary itself is no fail-over
             {"PLACEHOLDER", kChineseStop},
         }) {
        SCOPED_TRACE(c.config);
        ResetBootStatics();
        // StartBoot assigns a new loop over the old one, and the new one would be built while the
        // old still lives. Resetting here ends the previous case's loop first.
        loop.reset();
        // Without this, the error lines of an earlier case would satisfy the log checks of the
        // next.
        log.Clear();
        std::string config = c.config == "PLACEHOLDER" ? "backupdate," + Base(primary) + "\n" : c.config;
        Package("1.2.3\nabc.5", config);
        primary.Status(ServerPath("res_path.txt"), 404);
        // The servers live through all cases and their counts add up, so each case measures from
        // its own starting count.
        int before = primary.Hits(ServerPath("res_path.txt"));
        StartBoot();
        ASSERT_TRUE(RunUntil([&] { return !ScreenText().empty(); }));
        EXPECT_EQ(ScreenText(), c.message);
        EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")) - before, 10 + 3);
        EXPECT_TRUE(log.Has("未加载到资源配置文件：" + Base(primary), Engine::LogType::Error));
        // This line announces a switch to the backup. It must be missing even in the last case,
        // where a backup is configured but has the primary's own address.
        EXPECT_FALSE(log.Has("主cdn未加载到：", Engine::LogType::Error));
        // stopped: nothing more is asked
        Advance(20);
        EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")) - before, 13);
        // A total rather than a difference: no case may get as far as the version file.
        EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), 0);
    }
}

// The way the first method ends sets the number of second attempts: five when its last request
// hangs and the watchdog steps in, against three when all ten fail by an answer.
TEST_F(Boot, SecondMethodGetsFiveAttemptsAfterTheWatchdogGaveUp)
{
    Package();
    primary.Status(ServerPath("res_path.txt"), 404);
    StartBoot();
    // nine failures by the routine itself, then a tenth attempt that never answers
    ASSERT_TRUE(RunUntil([&] { return primary.Hits(ServerPath("res_path.txt")) >= 9; }));
    primary.Stall(ServerPath("res_path.txt"));
    // Frames of zero length let the tenth request leave without using up any of its six seconds,
    // however long the machine takes to deliver it.
    ASSERT_TRUE(StepUntil([&] { return primary.Hits(ServerPath("res_path.txt")) >= 10; }));
    // Changed only once the stalled request has arrived, so the second method's requests fail at
    // once instead of hanging too.
    primary.Status(ServerPath("res_path.txt"), 404);
    // Nine of the ten attempts are used up; the stalled one is the last.
    EXPECT_EQ(boot->LocalServer, 1);
    // 26 frames, enough to pass the six-second limit.
    Advance(6.5);
    EXPECT_TRUE(log.Has("资源配置文件下载超时，改用HTTP客户端重试", Engine::LogType::Error));
    ASSERT_TRUE(RunUntil([&] { return !ScreenText().empty(); }));
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 10 + 5);
    EXPECT_EQ(ScreenText(), kChineseStop);
}

TEST_F(Boot, SilentServerEndsEachSecondMethodRequestByItsTimeOut)
{
    Package();
    primary.Status(ServerPath("res_path.txt"), 404);
    StartBoot();
    // Set after StartBoot, which puts the value to 5. The second method only starts after ten
    // failures, so the short time-out is in place in time.
    boot->httpGetTimeoutSeconds = 0.05; // real seconds: the client's own time-out
    ASSERT_TRUE(RunUntil([&] { return primary.Hits(ServerPath("res_path.txt")) >= 10; }));
    primary.Stall(ServerPath("res_path.txt"));
    // RunUntil is usable here although the requests stall, because the client ends each of them
    // after 0.05 s of real time, well within the wait of 3 s per frame.
    ASSERT_TRUE(RunUntil([&] { return !ScreenText().empty(); }));
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 10 + 3);
    EXPECT_EQ(ScreenText(), kChineseStop);
}

// The primary gets its full 13 requests first. The backup then gets two and no round of ten, and
// only its failure puts the message on the screen.
TEST_F(Boot, FailOverToTheBackupServerWithTwoAttempts)
{
    Package("1.2.3\nabc.5", "backupdate," + Base(backup) + "\n");
    primary.Status(ServerPath("res_path.txt"), 404);
    backup.Status(ServerPath("res_path.txt"), 503);
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return !ScreenText().empty(); }));
    EXPECT_EQ(primary.Hits(ServerPath("res_path.txt")), 13);
    EXPECT_EQ(backup.Hits(ServerPath("res_path.txt")), 2);
    EXPECT_TRUE(log.Has("主cdn未加载到：" + Base(primary), Engine::LogType::Error));
    EXPECT_TRUE(log.Has("未加载到资源配置文件：" + Base(backup), Engine::LogType::Error));
    // The switch overwrites the parameter itself, so whatever reads "updateserver" later gets the
    // backup.
    EXPECT_EQ(GameConfigParams::getParam("updateserver"), Base(backup));
    EXPECT_EQ(ScreenText(), kChineseStop);
}

TEST_F(Boot, BackupServerCarriesTheBootOn)
{
    Package("1.2.3\nabc.5", "backupdate," + Base(backup) + "\n");
    primary.Status(ServerPath("res_path.txt"), 404);
    // Two fields are enough: the channel and the sub-path, with no parameters.
    backup.Text(ServerPath("res_path.txt"), "test,b");
    backup.Text(ServerPath("version.bytes", "/b"), "1.2.3\nabc.5");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    EXPECT_EQ(backup.Hits(ServerPath("res_path.txt")), 1);
    EXPECT_EQ(backup.Hits(ServerPath("version.bytes", "/b")), 1);
    // The boot stays with the backup for later files and does not go back to the primary.
    EXPECT_EQ(primary.Hits(ServerPath("version.bytes", "/b")), 0);
    EXPECT_TRUE(ScreenText().empty());
}

TEST_F(Boot, ExpiredPackageStopsEvenWithAnEmptyValue)
{
    Package();
    // An item with "=" and nothing behind it is still stored. The boot stops because the parameter
    // exists, whatever its value.
    primary.Text(ServerPath("res_path.txt"), "test,,packexpired=");
    primary.Text(ServerPath("version.bytes"), "1.2.3\nabc.5");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return !ScreenText().empty(); }));
    EXPECT_EQ(ScreenText(), "此包已过期，请更新安装包");
    EXPECT_TRUE(GameConfigParams::hasParam("packexpired"));
    EXPECT_EQ(UrlManager::serverRootPath(), "");
    Advance(5);
    EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), 0);
    // The stop comes before the installed-version checks, so the resource root has not been
    // written to.
    EXPECT_FALSE(std::filesystem::exists(Root() + "info.bytes"));
}

TEST_F(Boot, MissingServerVersionFileLeavesTheInstalledModule)
{
    Package();
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Status(ServerPath("version.bytes"), 404);
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("未加载到服务端版本文件："); }));
    // The version file has ten attempts and no second method after them.
    EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), 10);
    EXPECT_EQ(boot->dllServerVersion, 0);
    EXPECT_FALSE(boot->loadDllBegin);
    // An empty digest, a dot and version 0: what is recorded when the server named no module, even
    // though the package holds "abc.5".
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), ".0");
    EXPECT_FALSE(GameConfigParams::hasParam("serverversion"));
}

TEST_F(Boot, StalledServerVersionRequestsCountOnTheSharedCounter)
{
    Package();
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Stall(ServerPath("version.bytes"));
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return boot->loadServerVersionWww != nullptr; }));
    // Each round first waits in real time for the request to arrive, then moves the clock by 25
    // frames, one more than the six-second limit allows. The hits add up, so round 3 waits for the
    // third. After round 10 the request is gone and no eleventh is sent.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(primary.WaitForHits(ServerPath("version.bytes"), attempt));
        Advance(6.25);
    }
    EXPECT_TRUE(boot->loadServerVersionWww == nullptr);
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), ".0");
    EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), 10);
}

namespace {

struct Decision {
    const char* what;
    std::string packagedModule;        // digest.version of the packaged copy
    // No value means that the file is not there at all, which differs from a file with unreadable
    // content such as "junk".
    std::optional<std::string> cached; // content of "dllversion.bytes" before the boot
    bool cachedModule;                 // the cache holds a module file
    std::string serverModule;          // digest.version on the server
    bool download;
    // Empty also stands for a file that does not exist, since ReadFile returns empty text for one
    // it cannot open.
    std::string versionFileAfter; // "dllversion.bytes" once decided
};

class ModuleDecision : public BootFixture, public ::testing::WithParamInterface<Decision> {};

} // namespace

// A download needs a server version above both the packaged one and the cached one, where a cached
// version counts only if its module file exists. With packaged 5, recorded 7 and server 7, the
// module on disk means no download, and its absence means one. With nothing cached and no
// download, the server's entry is recorded, even an older one: "zzz.4" against "aaa.5".
TEST_P(ModuleDecision, ChoosesBetweenPackagedCachedAndServerModules)
{
    const Decision& d = GetParam();
    Package("1.2.3\n" + d.packagedModule);
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Text(ServerPath("version.bytes"), "1.2.4\n" + d.serverModule);
    // Goes after Package, which makes the device and sets the folder that Root() is built from,
    // and before the boot reads the file.
    if (d.cached) WriteFile(Root() + "dllversion.bytes", *d.cached);
    if (d.cachedModule) WriteFile(Root() + "quill", "a cached module");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    EXPECT_EQ(boot->loadDllBegin, d.download);
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), d.versionFileAfter);
    if (d.cached) {
        EXPECT_TRUE(log.Has("本地DLL版本：" + *d.cached));
    }
}

// The rows are named by their position from 0, as in "Row0", so a row put in the middle renames
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleDecision,
    ::testing::Values(
        Decision{"nothing cached, server newer", "aaa.5", std::nullopt, false, "bbb.6", true, ""},
        Decision{"nothing cached, server same", "aaa.5", std::nullopt, false, "aaa.5", false, "aaa.5"},
        Decision{"nothing cached, server older", "aaa.5", std::nullopt, false, "zzz.4", false, "zzz.4"},
        Decision{"cached older, server newer with another digest", "aaa.5", "bbb.6", true, "ccc.7", true, "bbb.6"},
        Decision{"cached current", "aaa.5", "ccc.7", true, "ccc.7", false, "ccc.7"},
        Decision{"packaged newer than the server", "aaa.8", "bbb.6", true, "ccc.7", false, "bbb.6"},
        Decision{"unreadable cached version counts as 0", "aaa.5", "junk", true, "ccc.7", true, "junk"},
        // a record without its module: the device has nothing newer than the package
        Decision{"recorded current, module gone", "aaa.5", "ccc.7", false, "ccc.7", true, "ccc.7"},
        Decision{"recorded, module gone, server not newer", "aaa.8", "ccc.7", false, "ccc.7", false, "ccc.7"}),
    [](const ::testing::TestParamInfo<Decision>& info) { return "Row" + std::to_string(info.index); });

TEST_F(Boot, SameDigestUnderAHigherVersionIsRecordedNotDownloaded)
{
    Package("1.2.3\naaa.5");
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Text(ServerPath("version.bytes"), "1.2.4\nbbb.9");
    WriteFile(Root() + "dllversion.bytes", "bbb.6");
    // The module file has to exist, because a record without one counts as nothing cached and the
    // server's 9 would then be downloaded.
    WriteFile(Root() + "quill", "the cached module bbb");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    EXPECT_TRUE(log.Has("版本更新但文件没变6->9=bbb"));
    EXPECT_FALSE(boot->loadDllBegin);
    // Only the number moves, from 6 to 9. Recording it keeps the next boot from finding the same
    // difference again.
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), "bbb.9");
    EXPECT_EQ(primary.Hits(ServerPath("quill_MD5bbb")), 0);
}

TEST_F(Boot, AServerModuleWithoutADigestIsNeverAskedFor)
{
    Package("1.2.3\naaa.5");
    primary.Text(ServerPath("res_path.txt"), "test,");
    // Version 7 is above the packaged 5, so only the empty digest stands in the way of a download.
    primary.Text(ServerPath("version.bytes"), "1.2.4\n.7");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("DLL From Server skipped", Engine::LogType::Error); }));
    Advance(1);
    EXPECT_FALSE(boot->loadDllBegin);
    // The download name is "quill_MD5" followed by the digest, so an empty digest would ask for
    // exactly this path.
    EXPECT_EQ(primary.Hits(ServerPath("quill_MD5")), 0);
}

TEST_F(Boot, SavedDownloadIsRecordedByTheWatchdog)
{
    Package("1.2.3\naaa.5");
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Text(ServerPath("version.bytes"), "1.2.4\nccc.7");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    ASSERT_TRUE(boot->loadDllBegin);
    // While the download runs nothing is recorded; the record follows only once the module is
    // saved. A boot cut short in between therefore does not find a version it has no module for.
    EXPECT_FALSE(std::filesystem::exists(Root() + "dllversion.bytes"));
    boot->loadServerFileIndex = 1; // what the download step sets once the module is in the cache
    loop->StepFrame(frame);
    EXPECT_FALSE(boot->loadDllBegin);
    EXPECT_EQ(boot->currentValue, 100);
    EXPECT_EQ(boot->dllLocalVersion, 7);
    EXPECT_EQ(ReadFile(Root() + "dllversion.bytes"), "ccc.7");
}

TEST_F(Boot, StalledDownloadIsRetriedEverySixtySecondsFiveTimesInAll)
{
    Package("1.2.3\naaa.5");
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Text(ServerPath("version.bytes"), "1.2.4\nccc.7");
    primary.Stall(ServerPath("quill_MD5ccc"));
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    ASSERT_TRUE(boot->loadDllBegin);
    // The counter starts at 5 and drops when an attempt is given up, not when it starts. In round
    // 1 it stays 5 for 60 s and becomes 4 one frame later; in round 5 it goes from 1 to 0, which
    // ends the download.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // The clock is moved by hand while the request travels in real time, so without this wait
        // an attempt could be given up before the server had counted it.
        ASSERT_TRUE(primary.WaitForHits(ServerPath("quill_MD5ccc"), attempt));
        Advance(60.0); // 60 s exactly is not yet too long
        EXPECT_EQ(boot->loadDllMaxCount, 6 - attempt) << attempt;
        loop->StepFrame(frame); // the next attempt, or the give-up, starts in this frame
        EXPECT_EQ(boot->loadDllMaxCount, 5 - attempt) << attempt;
    }
    EXPECT_FALSE(boot->loadDllBegin);
    EXPECT_EQ(boot->loadDllMaxCount, 0);
    EXPECT_EQ(boot->dllwww, nullptr);
    EXPECT_EQ(primary.Hits(ServerPath("quill_MD5ccc")), 5);
    // the boot goes on with the packaged module; nothing was recorded as cached
    EXPECT_FALSE(std::filesystem::exists(Root() + "dllversion.bytes"));
}

TEST_F(Boot, ReinstallIsDetectedByTheBuildInformation)
{
    struct Case {
        // No value means that the file is missing before the boot.
        std::optional<std::string> info, version; // in the resource root before the boot
        // "1" is the value put there by the case, and "3" comes from the packaged "1.2.3", so the
        // number tells whether the file was kept or rewritten.
        std::string versionAfter;
        std::string logLine;
    };
    for (const Case& c : std::vector<Case>{
             {"build 2026-12-23 10:00", "1", "1", ""},                             // same install: kept
             {"build 2026-12-23 10:00", std::nullopt, "3", ""},                    // version file lost
             {"build 2026-01-01 09:00", "1", "3", "覆盖安装后首次运行，时间信息"}, // reinstalled
         }) {
        ResetBootStatics();
        loop.reset();
        log.Clear();
        Package();
        primary.Text(ServerPath("res_path.txt"), "test,");
        primary.Text(ServerPath("version.bytes"), "1.2.3\nabc.5");
        // All cases use the same device folder, so the files written by the previous boot must go
        // before this case lays down its own. Root() needs the device, hence after Package.
        std::filesystem::remove_all(Root());
        if (c.info) WriteFile(Root() + "info.bytes", *c.info);
        if (c.version) WriteFile(Root() + "version.bytes", *c.version);
        StartBoot();
        ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
        EXPECT_EQ(ReadFile(Root() + "version.bytes"), c.versionAfter);
        EXPECT_EQ(ReadFile(Root() + "info.bytes"), "build 2026-12-23 10:00");
        if (!c.logLine.empty()) {
            EXPECT_TRUE(log.Has(c.logLine));
        }
    }
}

TEST_F(Boot, IncompletePackagedVersionSkipsTheServerCheck)
{
    // The second line with digest and version is missing, which makes the packaged file
    // incomplete.
    Package("1.2.3");
    primary.Text(ServerPath("res_path.txt"), "test,");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("安装包内部版本文件格式不完整", Engine::LogType::Error); }));
    Advance(2);
    EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), 0);
}

TEST_F(Boot, PlatformBranch)
{
    struct Case {
        PlatformId platform;
        bool checksServer;
    };
    for (const Case& c : std::vector<Case>{{PlatformId::LinuxPlayer, false},
                                           {PlatformId::MacPlayer, false},
                                           {PlatformId::Web, true},
                                           {PlatformId::IOS, true}}) {
        SCOPED_TRACE(Engine::PlatformIdName(c.platform));
        ResetBootStatics();
        loop.reset();
        log.Clear();
        Package("1.2.3\nabc.5", "", c.platform);
        primary.Text(ServerPath("res_path.txt"), "test,");
        primary.Text(ServerPath("version.bytes"), "1.2.3\nabc.5");
        // Read after Package, because the path contains the folder name that Package sets for the
        // platform.
        int before = primary.Hits(ServerPath("version.bytes"));
        StartBoot();
        if (c.checksServer) {
            ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
        } else {
            // The desktop players never log the server version, so the hand-over line is what
            // shows that their boot is through.
            ASSERT_TRUE(RunUntil([&] { return log.Count("gotoAutoUpdate") > 0; }));
            Advance(1);
            EXPECT_EQ(primary.Hits(ServerPath("version.bytes")), before);
            // handed over: the game's binder sits beside the start-up component
            EXPECT_NE(boot->Owner()->FindComponent<SDKLogoDLL>(), nullptr);
        }
        // the web build reads and writes no file
        bool wroteFiles = std::filesystem::exists(device->WritableDataDirectory() + "/ABResources");
        // Of the four platforms only iOS writes files. Each platform has its own device folder, so
        // files of one case cannot show up in another.
        EXPECT_EQ(wroteFiles, c.platform == PlatformId::IOS);
    }
}

TEST_F(Boot, RestartChecksThePackagedVersionAgain)
{
    Package("1.2.3\naaa.5");
    primary.Text(ServerPath("res_path.txt"), "test,");
    primary.Text(ServerPath("version.bytes"), "2.0.7\nzzz.4");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    // Makes sure that the first pass left the server's 4 behind. Only then do the checks for 5 and
    // "aaa" below prove that the restart read the package again.
    ASSERT_EQ(GameConfigParams::DllVersion, 4);
    boot->reStart();
    // The log is not cleared before the restart, so the first pass supplies one line and the
    // restart the second.
    ASSERT_TRUE(RunUntil([&] { return log.Count("设置包版本和内部资源版本:") == 2; }));
    EXPECT_EQ(log.Count("设置包版本和内部资源版本:1.2.3"), 2);
    EXPECT_EQ(boot->dllLocalInlayVersion, 5);
    EXPECT_EQ(boot->dllLocalInLayMD5, "aaa");
    EXPECT_EQ(boot->LocalServer, 10);
}

TEST_F(Boot, RestartOnTheWebBuildWritesNoFile)
{
    Package("1.2.3\naaa.5", "", PlatformId::Web);
    // The sub-path ends in "-" and not in a slash, so a file name joined to it gives
    // "/tmp/boot-web-probe-info.bytes", a path in a folder that exists. A mistaken write would
    // succeed there and be seen.
    primary.Text(ServerPath("res_path.txt"), "test,tmp/boot-web-probe-");
    primary.Text(ServerPath("version.bytes", "/tmp/boot-web-probe-"), "1.2.3\naaa.5");
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return log.Has("服务端版本信息："); }));
    boot->reStart(); // the native check, also on the web build
    ASSERT_TRUE(RunUntil([&] { return log.Count("服务端版本信息：") == 2; }));
    // the web build's resource root is the server sub-path "/tmp/boot-web-probe-"
    for (const char* name : {"info.bytes", "version.bytes"}) {
        std::string probe = std::string("/tmp/boot-web-probe-") + name;
        EXPECT_FALSE(std::filesystem::exists(probe)) << probe;
        // Clears up after a failed check, so that a leftover file does not fail the next run as
        // well. Removing a file that is not there is no error.
        std::filesystem::remove(probe);
    }
}

TEST(BootSettings, LogSetting)
{
    struct Case {
        std::string setting;
        bool toFile, udp;
        std::string host;
        int port;
    };
    // One object serves all cases, so a setting must not depend on the one before it.
    CodeUpdate boot;
    for (const Case& c : std::vector<Case>{{"none", false, false, "", 0},
                                           {"file", true, false, "", 0},
                                           {"10.0.0.7:8888", false, true, "10.0.0.7", 8888},
                                           {"", false, false, "", 0},
                                           {"10.0.0.7", false, false, "", 0},
                                           {"10.0.0.7:port", false, false, "", 0}}) {
        SCOPED_TRACE(c.setting);
        // Both flags start as the opposite of what is expected, so a call that leaves either one
        // untouched fails. A host without a port, or with a port that is no number, must switch
        // both off and leave host and port empty.
        RemoteLogSender::IsLogToFile = !c.toFile;
        RemoteLogSender::SendUDP = !c.udp;
        RemoteLogSender::IpAddress.clear();
        RemoteLogSender::Port = 0;
        boot.updateLogType(c.setting);
        EXPECT_EQ(RemoteLogSender::IsLogToFile, c.toFile);
        EXPECT_EQ(RemoteLogSender::SendUDP, c.udp);
        EXPECT_EQ(RemoteLogSender::IpAddress, c.host);
        EXPECT_EQ(RemoteLogSender::Port, c.port);
    }
}

TEST(BootSettings, ResourcePathLineSelection)
{
    struct Case {
        std::string file;
        std::string rootAfter;
        std::map<std::string, std::string> params;
        bool packageAll;
    };
    // In the first case "9.9" matches nothing, "1.2" equals the package version and gives
    // "/byversion" with "ko", and the line for the channel "test" comes too late to change either.
    for (const Case& c : std::vector<Case>{
             // the package version selects a line too; only the first match applies
             {"9.9,x\n1.2,byversion,lang=ko\ntest,late,lang=en", "/byversion", {{"lang", "ko"}}, false},
             // a CR stays in the last field; items without "=" are skipped
             {"test,sub,fullpackage=1;junk;;lang=en\r", "/sub", {{"fullpackage", "1"}, {"lang", "en\r"}}, true},
             // a selector without a dot after its first character is no package version
             {"x1.2,no\n.1.2,no\nmarket", "", {}, false},
         }) {
        SCOPED_TRACE(c.file);
        ResetBootStatics();
        // Nothing is packaged here, so the two values that a line can match are set by hand, and
        // the file text is handed over without a server.
        SceneData::_channelID = "test";
        GameConfigParams::PackVersion = "1.2";
        CodeUpdate boot;
        boot.resPathData = c.file;
        boot.GetResPath();
        EXPECT_EQ(UrlManager::serverRootPath(), c.rootAfter);
        for (auto& [key, value] : c.params) EXPECT_EQ(GameConfigParams::getParam(key), value) << key;
        EXPECT_FALSE(GameConfigParams::hasParam("junk"));
        // The empty item between the two semicolons must not become a parameter with an empty
        // name.
        EXPECT_FALSE(GameConfigParams::hasParam(""));
        EXPECT_EQ(SceneData::isPackageAll, c.packageAll);
    }
    // A plain TEST has no TearDown, so the channel, the package version and the parameters of the
    // last case are cleared here.
    ResetBootStatics();
}
