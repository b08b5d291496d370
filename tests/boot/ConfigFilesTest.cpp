// The version file, the base configuration and the parameter table, and the boot-time load with
// its override file.
#include "BootStatics.h"

#include "boot/GameConfigParams.h"
#include "boot/ServerConfig.h"

using namespace BootTest;

namespace {

// Checks how version text is parsed, how the key/value table is read, changed and written out, and
// how LoadBaseConfig fills both from packaged resources or an override file. Results land in
// static members of GameConfigParams, so a test calls the code and then reads those members, and
// the order of calls within a test matters. The load and settings tests first fill the fake
// device's resources, writable folder or settings, because the code under test reads from there.
// The fixture runs the base set-up before it selects Android.
class ConfigFiles : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        UseDevice(Engine::PlatformId::Android);
    }
};

} // namespace

TEST_F(ConfigFiles, VersionFileWithModuleLineAndMetadataDigests)
{
    // a publisher on Windows writes CR LF line ends: they read as LF
    for (const std::string text : {"1.4.27\nAbC123.42\nGeneral:d1\nEngine.Core:e2\n",
                                   "1.4.27\r\nAbC123.42\r\nGeneral:d1\r\nEngine.Core:e2\r\n"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        // The result 2 means that the module line was understood as well as the version line. The
        // last dot splits the version, so "1.4.27" gives package "1.4" and resource "27", and
        // "AbC123.42" gives a digest and the number 42.
        ASSERT_EQ(GameConfigParams::parserVersion(text), 2);
        EXPECT_EQ(GameConfigParams::FullVersion, "1.4.27");
        EXPECT_EQ(GameConfigParams::PackVersion, "1.4");
        EXPECT_EQ(GameConfigParams::ResVersion, "27");
        EXPECT_EQ(GameConfigParams::DllMD5, "AbC123");
        EXPECT_EQ(GameConfigParams::DllVersion, 42);
        // the empty last line has no ":" and is skipped
        EXPECT_EQ(GameConfigParams::m_aotMD5,
                  (std::map<std::string, std::string>{{"General", "d1"}, {"Engine.Core", "e2"}}));
        EXPECT_TRUE(log.Has("General:d1"));
    }
}

TEST_F(ConfigFiles, VersionFileOfOneLineKeepsTheModuleVersion)
{
    // This first call fills every field so that the second can show what a one-line text resets:
    // the digest and the metadata map are cleared, while DllVersion keeps the 7 read here.
    ASSERT_EQ(GameConfigParams::parserVersion("2.0.1\nfeed.7\nGeneral:aa"), 2);
    EXPECT_EQ(GameConfigParams::parserVersion("3.1.9"), 1);
    EXPECT_EQ(GameConfigParams::FullVersion, "3.1.9");
    EXPECT_EQ(GameConfigParams::PackVersion, "3.1");
    EXPECT_EQ(GameConfigParams::ResVersion, "9");
    EXPECT_EQ(GameConfigParams::DllMD5, "");
    EXPECT_EQ(GameConfigParams::DllVersion, 7);
    EXPECT_TRUE(GameConfigParams::m_aotMD5.empty());
}

TEST_F(ConfigFiles, VersionFileEdgeForms)
{
    struct Case {
        std::string text;
        int result;
        std::string pack, res;
    };
    for (const Case& c : std::vector<Case>{
             {"", 0, "", ""},
             {"7", 1, "7", ""},               // no dot: all of it is the package version
             {"1.0.2\n", 1, "1.0", "2"},      // a line end after the only line
             {"1.0.2\nnodot", 1, "1.0", "2"}, // a module line without a version
             {"1.0.2\nab.x1", 1, "1.0", "2"}, // a version that is not a number
         }) {
        // Set again for each row, so a 5 afterwards proves that the parser left the number alone.
        // A module line without a usable number counts as absent: the result stays 1 and the
        // digest stays empty.
        GameConfigParams::DllVersion = 5;
        EXPECT_EQ(GameConfigParams::parserVersion(c.text), c.result) << c.text;
        EXPECT_EQ(GameConfigParams::PackVersion, c.pack) << c.text;
        EXPECT_EQ(GameConfigParams::ResVersion, c.res) << c.text;
        EXPECT_EQ(GameConfigParams::DllVersion, 5) << c.text;
        EXPECT_EQ(GameConfigParams::DllMD5, "") << c.text;
    }
}

TEST_F(ConfigFiles, EmptyValueIsPresentAndWrittenAsCommentedLine)
{
    GameConfigParams::setParam("market", "test");
    GameConfigParams::setParam("packexpired", "");
    GameConfigParams::setParam("market", "cn"); // replaces, keeps its place
    EXPECT_TRUE(GameConfigParams::hasParam("packexpired"));
    EXPECT_FALSE(GameConfigParams::hasParam("lang"));
    EXPECT_EQ(GameConfigParams::getParam("lang"), "");
    // Entries come out in the order of their first insertion, each ended by CR LF. The empty value
    // becomes a line that starts with "#", a form the reader skips.
    EXPECT_EQ(GameConfigParams::getString(), "market,cn\r\n#packexpired,1\r\n");
}

TEST_F(ConfigFiles, BaseConfigurationLines)
{
    // A line is kept only when it has exactly two fields and does not start with "#". A "#"
    // further inside the key is ordinary text, and the later "market" line wins over the earlier
    // one.
    GameConfigParams::readFromText("  \r\n#comment,1\r\nmarket,test\r\nthree,fields,here\r\nonefield\r\n"
                                   "a#b,2\r\nupdateserver,http%3A%2F%2F127.0.0.1%3A8080%2Fcdn\r\nmarket,cn\r\n\r\n");
    EXPECT_FALSE(GameConfigParams::hasParam("#comment"));
    EXPECT_FALSE(GameConfigParams::hasParam("three"));
    EXPECT_FALSE(GameConfigParams::hasParam("onefield"));
    EXPECT_EQ(GameConfigParams::getParam("a#b"), "2");
    EXPECT_EQ(GameConfigParams::getParam("market"), "cn");
    EXPECT_EQ(GameConfigParams::getParam("updateserver"), "http://127.0.0.1:8080/cdn");
    // decoding creates the API address even when the file has none
    EXPECT_TRUE(GameConfigParams::hasParam("api_ip"));
    EXPECT_EQ(GameConfigParams::getParam("api_ip"), "");
}

TEST_F(ConfigFiles, UnescapeKeepsBrokenEscapes)
{
    // "%2F" decodes to "/", but "zz" is not hexadecimal and "%4" is one digit short, so both stay
    // as written.
    EXPECT_EQ(GameConfigParams::UnescapeURL("a%2Fb%zz%4"), "a/b%zz%4");
    // Three escapes give the three UTF-8 bytes of one character, so decoding has to work byte by
    // byte.
    EXPECT_EQ(GameConfigParams::UnescapeURL("%E4%B8%AD"), "中");
}

TEST_F(ConfigFiles, LoadBaseConfigFromThePackage)
{
    LogCapture log;
    device->Resources().Put("version", "1.2.3\nabc.5");
    device->Resources().Put("GameConfig", "market,test\nopenlog,file");
    GameConfigParams::LoadBaseConfig();
    EXPECT_TRUE(log.Has("App版本:1.2.3\nabc.5"));
    EXPECT_EQ(GameConfigParams::getParam("packversion"), "1.2");
    // Right after a load from the package the inlay and current resource versions are equal: both
    // take the "3" of "1.2.3".
    EXPECT_EQ(GameConfigParams::getParam("inlayresversion"), "3");
    EXPECT_EQ(GameConfigParams::getParam("resversion"), "3");
    EXPECT_EQ(GameConfigParams::getParam("market"), "test");
    // The log shows the table in its written form, hence CR LF although the packaged text used LF.
    EXPECT_TRUE(log.Has("openlog,file\r\n"));

    // A second load is refused with an error until dispose has emptied the table and the version
    // fields.
    GameConfigParams::LoadBaseConfig();
    EXPECT_TRUE(log.Has("GameConfig不需要重新加载", Engine::LogType::Error));
    GameConfigParams::dispose();
    EXPECT_FALSE(GameConfigParams::hasParam("market"));
    EXPECT_EQ(GameConfigParams::PackVersion, "");
}

TEST_F(ConfigFiles, OverrideFileReplacesThePackagedConfiguration)
{
    device->Resources().Put("version", "1.2.3\nabc.5");
    device->Resources().Put("GameConfig", "market,test\nlang,zh");
    // Must exist before the load. The packaged "lang" is gone afterwards, which shows that the
    // override replaces the packaged text and is not merged with it.
    WriteFile(device->WritableDataDirectory() + "/TestConfig.txt", "market,local\n");
    GameConfigParams::LoadBaseConfig();
    EXPECT_EQ(GameConfigParams::getParam("market"), "local");
    EXPECT_FALSE(GameConfigParams::hasParam("lang"));
}

TEST_F(ConfigFiles, MissingPackagedVersionLeavesTheTableEmpty)
{
    LogCapture log;
    // The configuration is present, yet none of it is loaded, because the missing version file
    // ends the load first.
    device->Resources().Put("GameConfig", "market,test");
    GameConfigParams::LoadBaseConfig();
    EXPECT_TRUE(log.Has("安装包内部版本文件加载失败", Engine::LogType::Error));
    EXPECT_TRUE(GameConfigParams::m_dic.empty());
}

TEST_F(ConfigFiles, ForeignTagsAndPaths)
{
    EXPECT_TRUE(GameConfigParams::isForgien("vn"));
    EXPECT_FALSE(GameConfigParams::isForgien("kr"));
    EXPECT_TRUE(GameConfigParams::isForgienPath("/builds/game_trunk_hk/res"));
    EXPECT_FALSE(GameConfigParams::isForgienPath("/builds/trunk/res"));
}

TEST_F(ConfigFiles, UserIdIsKeptInTheSettingsStore)
{
    device->Settings().SetString("userId", "u42");
    ServerConfig::initLocalTest();
    EXPECT_EQ(ServerConfig::userID(), "u42");
    EXPECT_EQ(ServerConfig::center_server(), ServerConfig::localTestCenterServer);
    EXPECT_EQ(ServerConfig::single_port(), 8080);
    // The setter writes to two places, the running scene data and the device's settings, and both
    // are checked.
    ServerConfig::userID("u43");
    EXPECT_EQ(SceneData::userID, "u43");
    EXPECT_EQ(device->Settings().GetString("userId"), "u43");
}
