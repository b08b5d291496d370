// Resource locations per platform, the server URL cache, the packaged file list and the choice
// of the place that holds the newest copy of a file.
#include "BootStatics.h"

#include "boot/FileVersionManager.h"
#include "boot/GameConfigParams.h"
#include "boot/UrlManager.h"

#include <optional>

using namespace BootTest;
using Engine::PlatformId;

namespace {

// Checks where resources are looked for: the roots of each platform, the server URL, and the
// choice between the packaged, local and server copy of a file. The tests pick a platform, fill
// the static file lists of FileVersionManager and the parameters of GameConfigParams, then ask
// UrlManager for a path or a result code. That code is 0 for the packaged copy, 1 for the local
// one and 2 for the server's. Since lists, parameters and the cached URL are static, what one step
// leaves behind affects the next unless it is reset.
class Locations : public DeviceFixture {};

// One row's digest and version for a file in one of the three lists. The choice of a copy rests on
// these two values.
struct Entry {
    std::string md5;
    std::int64_t version = 0;
};

// Builds the shared record that the file lists hold. Size is not set, since the choice of a copy
// is tested on digest and version alone.
std::shared_ptr<AutoUpdateVo> Vo(const std::string& file, const Entry& entry)
{
    auto vo = std::make_shared<AutoUpdateVo>();
    vo->file = file;
    vo->md5 = entry.md5;
    vo->version = entry.version;
    return vo;
}

} // namespace

TEST_F(Locations, PlatformFoldersAndResourceRoots)
{
    struct Case {
        PlatformId platform;
        // No value means that the platform has no folder name. The paths are then built with an
        // empty name, as in "_Update" for the Mac editor and the double slash for Linux.
        std::optional<std::string> folder;
        std::string root; // with "<data>", "<packaged>", "<beside>" for the device's folders
        std::string inlay;
    };
    for (const Case& c : std::vector<Case>{
             {PlatformId::Android, "Android", "<data>/ABResources/Android/", "<packagedurl>/ABResources/Android/"},
             {PlatformId::IOS, "IOS", "<data>/ABResources/IOS/", "file://<packaged>/ABResources/IOS/"},
             {PlatformId::WindowsEditor, "Windows", "<beside>/ABResources/Windows_Update/",
              "file://<beside>/ABResources/Windows_All/"},
             {PlatformId::WindowsPlayer, "Windows", "<packaged>/Update/", "file://<packaged>/ABResources/Windows/"},
             {PlatformId::MacEditor, std::nullopt, "<beside>/ABResources/_Update/",
              "file://<beside>/ABResources/_All/"},
             {PlatformId::MacPlayer, "OSX", "", "file://<packaged>/ABResources/OSX/"},
             {PlatformId::LinuxPlayer, std::nullopt, "", "file://<packaged>/ABResources//"},
             {PlatformId::Web, "WebGL", "", "<packagedurl>/ABResources/WebGL_All/"},
         }) {
        SCOPED_TRACE(Engine::PlatformIdName(c.platform));
        // The device has to be switched before anything is expanded, because the placeholders
        // stand for the folders of this very device.
        Engine::Device& d = UseDevice(c.platform);
        EXPECT_EQ(UrlManager::GetPlatformFolderForAssetBundles(c.platform), c.folder);
        std::string app = d.ApplicationDataPath();
        // Goes up two levels from the application data path: "/w/client/Assets" becomes
        // "/w/client" here and "/w" in the next step.
        std::string beside = app.substr(0, app.rfind('/'));
        beside = beside.substr(0, beside.rfind('/'));
        // Puts the device's real folders in place of the placeholders, at most one of each. The
        // closing bracket keeps "<packaged>" from matching inside "<packagedurl>". Text without a
        // placeholder, such as an empty root, comes back unchanged.
        auto expand = [&](std::string text) {
            for (auto [from, to] :
                 std::vector<std::pair<std::string, std::string>>{{"<data>", d.WritableDataDirectory()},
                                                                  {"<packagedurl>", d.PackagedDataDirectory()},
                                                                  {"<packaged>", d.PackagedDataPath()},
                                                                  {"<beside>", beside}}) {
                size_t at = text.find(from);
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
            return text;
        };
        EXPECT_EQ(UrlManager::ResourcesRootPath(), expand(c.root));
        EXPECT_EQ(UrlManager::resourceRootFilePath, c.root.empty() ? "" : "file://" + expand(c.root));
        EXPECT_EQ(UrlManager::GetInlayFilePath(""), expand(c.inlay));
        EXPECT_EQ(UrlManager::GetInlayFilePath("quill"), expand(c.inlay) + "quill");
    }
}

TEST_F(Locations, ServerUrlIsRebuiltOnlyWhenTheSubPathIsWritten)
{
    UseDevice(PlatformId::Android);
    GameConfigParams::setParam("updateserver", "http://127.0.0.1:1");
    EXPECT_EQ(UrlManager::getUrl(), "http://127.0.0.1:1/ABResources/Android_All/");
    // The first getUrl call has already cached the address with port 1, so this change stays
    // unseen until serverRootPath is written below, which picks up the new port and the sub path
    // together.
    GameConfigParams::setParam("updateserver", "http://127.0.0.1:2");
    EXPECT_EQ(UrlManager::GetServerFilePath("res_path.txt"), "http://127.0.0.1:1/ABResources/Android_All/res_path.txt");
    UrlManager::serverRootPath("/ch1");
    EXPECT_EQ(UrlManager::getUrl(), "http://127.0.0.1:2/ch1/ABResources/Android_All/");
    // with the digest switch off there is no "_All" folder
    UrlManager::useMD5 = false;
    // Writing the same sub path back changes no value but forces the rebuild that makes the digest
    // switch take effect.
    UrlManager::serverRootPath(UrlManager::serverRootPath());
    EXPECT_EQ(UrlManager::getUrl(), "http://127.0.0.1:2/ch1/ABResources/Android/");
}

TEST_F(Locations, SmallPathHelpers)
{
    UseDevice(PlatformId::Android);
    GameConfigParams::setParam("admin_ip", "http://admin/");
    UrlManager::serverRootPath("/s");
    EXPECT_EQ(UrlManager::GetAudioPath("a1"), "audio/a1");
    EXPECT_EQ(UrlManager::GetMapPath("m", "f.bin"), "maps/m/f.bin");
    EXPECT_EQ(UrlManager::ModelPath("hero", "models"), "models/hero");
    EXPECT_EQ(UrlManager::GetPath("/x"), "file:///x");
    EXPECT_EQ(UrlManager::GetPlistPath("a.plist"),
              "http://" + UrlManager::plistHost + "/s/ABResources/Android" + "a.plist");
    EXPECT_EQ(UrlManager::UPLOAD_HEAD_URL(), "http://admin/Api/Imgmanage/_upQr?charid=");
    EXPECT_EQ(UrlManager::DOWNLOAD_HEAD_URL(), "http://admin/head_images/");
    std::string suffix = UrlManager::getNewTime();
    // Stops the test on a suffix that is too short, before its first character is read and the
    // rest is parsed as a number.
    ASSERT_GT(suffix.size(), 1u);
    EXPECT_EQ(suffix[0], '?');
    EXPECT_GT(std::stoll(suffix.substr(1)), 630000000000000000LL); // ticks of a date after 1997
}

TEST_F(Locations, NewestCopyTable)
{
    // The local copy beats the packaged one when its version is at least as high, so 3 against 3
    // picks local. The winner's digest is then compared with the server's: a difference gives 2,
    // while a higher server version with the same digest does not.
    struct Case {
        const char* what;
        std::optional<Entry> packaged, local, server;
        int result;
        std::string md5;
    };
    for (const Case& c : std::vector<Case>{
             {"local, no server entry", std::nullopt, Entry{"l", 3}, std::nullopt, 1, ""},
             {"local as new as packaged, server same", Entry{"p", 3}, Entry{"l", 3}, Entry{"l", 4}, 1, "p"},
             {"local, server differs", Entry{"p", 3}, Entry{"l", 4}, Entry{"s", 5}, 2, "s"},
             {"local older than packaged", Entry{"p", 4}, Entry{"l", 3}, std::nullopt, 0, "p"},
             {"packaged, server same", Entry{"p", 4}, std::nullopt, Entry{"p", 5}, 0, "p"},
             {"packaged, server differs", Entry{"p", 4}, std::nullopt, Entry{"s", 5}, 2, "s"},
             {"server only", std::nullopt, std::nullopt, Entry{"s", 5}, 2, "s"},
         }) {
        SCOPED_TRACE(c.what);
        // The file lists are static, so without this reset an entry from the previous row would
        // still count in this one.
        ResetBootStatics();
        UseDevice(PlatformId::Android);
        if (c.packaged) FileVersionManager::Instance().addFileToInlayDic(Vo("ui/a.png", *c.packaged));
        if (c.local) FileVersionManager::Instance().addFileToLocalDic(Vo("ui/a.png", *c.local));
        if (c.server) FileVersionManager::modelUpdateListDic["ui/a.png"] = Vo("ui/a.png", *c.server);
        // Starts with a wrong value to prove that the call writes the digest in every row, even
        // when the result is empty. For a local copy the digest reported is that of the packaged
        // entry, as the second row shows with "p".
        std::string md5 = "stale";
        EXPECT_EQ(UrlManager::isNewestFileInInlay("ui/a.png", md5), c.result);
        EXPECT_EQ(md5, c.md5);
    }
}

TEST_F(Locations, FileKnownNowhere)
{
    UseDevice(PlatformId::Android);
    LogCapture log;
    std::string md5;
    // With no packaged list at all the answer falls back to 0 and a log line says that the list is
    // not loaded yet.
    EXPECT_EQ(UrlManager::isNewestFileInInlay("ui/missing.png", md5), 0);
    EXPECT_TRUE(log.Has("还没加载包内文件列表"));

    // One unrelated entry is enough for the packaged list to count as loaded. The same unknown
    // file is now sent to the server, with an error in the log.
    FileVersionManager::Instance().addFileToInlayDic(Vo("ui/other.png", {"o", 1}));
    GameConfigParams::setParam("updateserver", "http://127.0.0.1:1");
    EXPECT_EQ(UrlManager::isNewestFileInInlay("ui/missing.png", md5), 2);
    EXPECT_TRUE(log.Has("不应该进入这个分支:ui/missing.png", Engine::LogType::Error));
    EXPECT_TRUE(log.Has("缺失资源，直接从网络读取:ui/missing.png"));

    FileVersionManager::Instance().m_ignoreUpdateFileDic["ui/missing.png"] = true;
    EXPECT_EQ(UrlManager::isNewestFileInInlay("ui/missing.png", md5), 0);
    // Emptied first, so that the 0 below comes from the update server "none" and not from the
    // ignore list.
    FileVersionManager::Instance().m_ignoreUpdateFileDic.clear();
    GameConfigParams::setParam("updateserver", "none");
    EXPECT_EQ(UrlManager::isNewestFileInInlay("ui/missing.png", md5), 0);
    EXPECT_EQ(md5, "");
}

TEST_F(Locations, ResolvingNamesCaseAndHalfImages)
{
    Engine::Device& d = UseDevice(PlatformId::Android);
    GameConfigParams::setParam("updateserver", "http://127.0.0.1:1");
    // The three files cover the three places: the hero image is only packaged, the panel's local
    // version 3 beats the packaged 2, and the manifest is known only to the server.
    FileVersionManager::Instance().addFileToInlayDic(Vo("images/hero.png", {"p1", 2}));
    FileVersionManager::Instance().addFileToInlayDic(Vo("ui/panel.prefab", {"p2", 2}));
    FileVersionManager::Instance().addFileToLocalDic(Vo("ui/panel.prefab", {"p2", 3}));
    FileVersionManager::modelUpdateListDic["Android"] = Vo("Android", {"m9", 3});

    // the half-size image is looked up under "images" and keeps its own name
    UrlStruct half = UrlManager::GetRealResourcesRootPath("/Images_Half/Hero.png", false);
    EXPECT_EQ(half.type, 0);
    // The leading slash is dropped and the name is put in lower case before it is joined to the
    // packaged root.
    EXPECT_EQ(half.rsUrl, d.PackagedDataDirectory() + "/ABResources/Android/images_half/hero.png");

    UrlStruct local = UrlManager::GetRealResourcesRootPath("UI/Panel.prefab", false);
    EXPECT_EQ(local.type, 1);
    EXPECT_EQ(local.rsUrl, "file://" + d.WritableDataDirectory() + "/ABResources/Android/ui/panel.prefab");

    // the manifest named after the platform folder keeps its case and is named by its digest
    UrlStruct manifest = UrlManager::GetRealResourcesRootPath("//Android", false);
    EXPECT_EQ(manifest.type, 2);
    EXPECT_EQ(manifest.rsUrl, "http://127.0.0.1:1/ABResources/Android_All/Android_MD5m9");

    // For an empty name the second argument decides: true gives the packaged root, false the
    // writable one with type 1.
    EXPECT_EQ(UrlManager::GetRealResourcesRootPath("", true).rsUrl, UrlManager::GetInlayFilePath(""));
    UrlStruct root = UrlManager::GetRealResourcesRootPath("", false);
    EXPECT_EQ(root.type, 1);
    EXPECT_EQ(root.rsUrl, "file://" + d.WritableDataDirectory() + "/ABResources/Android/");
}

TEST_F(Locations, PackagedFileList)
{
    UseDevice(PlatformId::Android);
    LogCapture log;
    FileVersionManager& files = FileVersionManager::Instance();
    // Backslashes become slashes, so the first and fifth entries share one key and the later one,
    // "dd" with 30, wins. The blank line, the line with two fields and the size "many" are
    // skipped, and a fourth field is ignored. Two entries remain, each with the version 7 passed
    // in.
    files.analyzeInlayFileList("ui\\a.png,aa,10\r\n\nshort,bb\nb.txt,cc,20,extra\nui/a.png,dd,30\nbad,ee,many\n", 7);
    ASSERT_EQ(FileVersionManager::allFilesInlayDic.size(), 2u);
    const AutoUpdateVo& a = *FileVersionManager::allFilesInlayDic.at("ui/a.png");
    EXPECT_EQ(a.md5, "dd");
    EXPECT_EQ(a.size, 30);
    EXPECT_EQ(a.version, 7);
    EXPECT_EQ(FileVersionManager::allFilesInlayDic.at("b.txt")->size, 20);
    EXPECT_TRUE(log.Has("Read Inlay"));
    EXPECT_TRUE(log.Has("Total:2:"));

    // A file counts as present only if both name and digest match. Version and size stay unset
    // here and do not affect the answer.
    AutoUpdateVo probe;
    probe.file = "b.txt";
    probe.md5 = "cc";
    EXPECT_TRUE(files.isExistFileInInlay(probe));
    EXPECT_FALSE(files.isExistFileInSd(probe));
    probe.md5 = "xx";
    EXPECT_FALSE(files.isExistFileInInlay(probe));
    // A null record is ignored, and the packaged entries added above have not leaked into the
    // local list.
    files.addFileToLocalDic(nullptr);
    EXPECT_TRUE(FileVersionManager::allFilesDic.empty());
}
