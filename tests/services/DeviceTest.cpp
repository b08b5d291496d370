// Emulated devices: folders per platform, the profile and its file, packaged text resources,
// and the process-wide current device.
#include "FreshDevice.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Device.h"
#include "platform/services/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using Engine::Device;
using Engine::PlatformId;
using Engine::Rect;
using ServicesTest::FreshDevice;
using ServicesTest::TemporaryFolder;

namespace fs = std::filesystem;

// The path with its last two "/"-separated parts removed (how the editors find the folder
// beside their project).
std::string WithoutLastTwoParts(std::string path)
{
    // Each pass cuts from the last "/" to the end: "/r/phone/app/Data" becomes "/r/phone/app",
    // then "/r/phone". The path must hold at least two slashes, since erase throws when rfind
    // finds none.
    for (int i = 0; i < 2; ++i) {
        path.erase(path.rfind('/'));
    }
    return path;
}

// What one platform is expected to report; the paths are joined to the root by plain
// concatenation, so applicationData starts with a slash.
struct PlatformCase {
    PlatformId platform;
    bool packagedDataIsUrl;
    const char* applicationData; // below the root
};

// Editors keep their data under the project and the other platforms under the app. Both forms are
// two folders deep, which is what lets WithoutLastTwoParts get back to the root from either one.
const PlatformCase kPlatforms[] = {
    {PlatformId::Android, true, "/app/Data"},
    {PlatformId::IOS, false, "/app/Data"},
    {PlatformId::WindowsEditor, false, "/project/Assets"},
    {PlatformId::WindowsPlayer, false, "/app/Data"},
    {PlatformId::MacEditor, false, "/project/Assets"},
    {PlatformId::MacPlayer, false, "/app/Data"},
    {PlatformId::LinuxEditor, false, "/project/Assets"},
    {PlatformId::LinuxPlayer, false, "/app/Data"},
    {PlatformId::Web, true, "/app/Data"},
};

TEST(DeviceFolders, EachPlatformHasItsLayoutAndPackagedDataForm)
{
    for (const PlatformCase& c : kPlatforms) {
        SCOPED_TRACE(Engine::PlatformIdName(c.platform));
        TemporaryFolder folder;
        // The root is passed with a trailing slash and expected back without it; otherwise the
        // joined paths below would contain a double slash.
        auto device = Device::CreateEmulated(folder.Path() + "/phone/", c.platform);
        const std::string root = folder.Path() + "/phone";

        EXPECT_EQ(device->Platform(), c.platform);
        EXPECT_EQ(device->RootFolder(), root);
        EXPECT_EQ(device->WritableDataDirectory(), root + "/data");
        EXPECT_EQ(device->ApplicationDataPath(), root + c.applicationData);
        EXPECT_EQ(device->PackagedDataPath(), device->ApplicationDataPath() + "/PackagedData");
        EXPECT_EQ(device->PackagedDataDirectory(),
                  c.packagedDataIsUrl ? "file://" + device->PackagedDataPath() : device->PackagedDataPath());
        EXPECT_EQ(WithoutLastTwoParts(device->ApplicationDataPath()), root);
        // The folders must exist as soon as the device is created, before anything has been
        // written to them.
        for (const std::string& dir : {device->WritableDataDirectory(), device->PackagedDataPath()}) {
            EXPECT_TRUE(fs::is_directory(dir)) << dir;
        }
        EXPECT_EQ(device->Settings().FilePath(), root + "/data/settings.json");
        EXPECT_TRUE(device->IsPlaying());
    }
}

TEST(DeviceFolders, ARelativeRootBecomesAnAbsolutePathAndAUrlWithThreeSlashes)
{
    TemporaryFolder folder;
    // The working directory belongs to the whole process, so it is changed just for the creation
    // and put back before the checks. The root must therefore be made absolute during creation,
    // not when it is later asked for.
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    auto device = Device::CreateEmulated("./phone/../phone", PlatformId::Android);
    fs::current_path(before);
    EXPECT_EQ(device->RootFolder(), fs::path(folder.Path()).lexically_normal().string() + "/phone");
    EXPECT_EQ(device->PackagedDataDirectory().rfind("file:///", 0), 0u) << device->PackagedDataDirectory();
    EXPECT_THROW(Device::CreateEmulated("", PlatformId::Android), Engine::ArgumentException);
}

TEST(DeviceFolders, ARootThatIsAFileIsAClearError)
{
    TemporaryFolder folder;
    const std::string file = folder.Path() + "/taken";
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // device tries to use its path as a folder.
    std::ofstream(file) << "x";
    EXPECT_THROW(Device::CreateEmulated(file, PlatformId::Android), Engine::IOException);
}

// Cases here call Start repeatedly on one folder, which stands for restarting the application:
// whatever the second device knows about the profile must have come from device.json. TearDown
// clears the log hooks even when a failed ASSERT leaves a case early, as the hooks are
// process-wide and may refer to that case's locals.
class DeviceProfileFile : public ::testing::Test {
protected:
    std::shared_ptr<Device> Start(PlatformId platform = PlatformId::Android) const
    {
        return Device::CreateEmulated(m_Folder.Path(), platform);
    }
    std::string ProfilePath() const { return m_Folder.Path() + "/device.json"; }
    void WriteProfile(const std::string& text) const { std::ofstream(ProfilePath(), std::ios::trunc) << text; }
    void TearDown() override { Engine::Debug::ClearLogHooks(); }

    TemporaryFolder m_Folder;
};

TEST_F(DeviceProfileFile, TheEmulatedPhoneHasItsDefaultsAndWritesThem)
{
    auto phone = Start();
    EXPECT_EQ(phone->DeviceModel(), "Stagehand Emulated Phone");
    EXPECT_EQ(phone->OperatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(phone->ScreenWidth(), 1080);
    EXPECT_EQ(phone->ScreenHeight(), 2400);
    // the safe area stays clear of every cut-out
    const Rect safe = phone->SafeArea();
    ASSERT_FALSE(phone->CutOuts().empty());
    // A cut-out must lie wholly below or wholly above the safe area; just the vertical extent is
    // compared. The ASSERT before the loop stops an empty list from passing unnoticed.
    for (const Rect& cut : phone->CutOuts()) {
        EXPECT_TRUE(cut.y >= safe.YMax() || cut.YMax() <= safe.y) << cut.ToString() << " " << safe.ToString();
    }
    EXPECT_TRUE(fs::exists(ProfilePath()));
    // A second start reads the file the first one wrote, so this also covers the way back from
    // JSON.
    EXPECT_EQ(Start()->Profile().SafeArea, safe);
}

TEST_F(DeviceProfileFile, TheLinuxPlayerDescribesTheRunningKernel)
{
    auto desktop = Start(PlatformId::LinuxPlayer);
    // The text after "Linux " depends on the machine running the test, so just the prefix is
    // compared.
    EXPECT_EQ(desktop->OperatingSystem().rfind("Linux ", 0), 0u) << desktop->OperatingSystem();
    EXPECT_EQ(desktop->SafeArea(), (Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(desktop->CutOuts().empty());
}

TEST_F(DeviceProfileFile, EditsInTheFileAndSavedChangesAreSeenAtTheNextStart)
{
    // The first start writes a full default profile, which WriteProfile then truncates. Members
    // left out of the new text are therefore really absent from the file, not left over from the
    // first start.
    Start();
    // only the screen is given: the safe area becomes the whole new screen
    WriteProfile(R"({"screenWidth": 720, "screenHeight": 1280, "deviceModel": "Tablet"})");
    auto device = Start();
    EXPECT_EQ(device->DeviceModel(), "Tablet");
    // An absent member falls back to its default, but the default cut-outs are not kept once the
    // file gives its own screen size.
    EXPECT_EQ(device->OperatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(device->SafeArea(), (Rect{0, 0, 720, 1280}));
    EXPECT_TRUE(device->CutOuts().empty());

    device->SetScreenSize(1280, 720);
    // This safe area begins at x = 40, exactly where the cut-out set next ends (0 + 40), so the
    // two touch without overlapping.
    device->SetSafeArea(Rect{40, 0, 1200, 720});
    device->SetCutOuts({Rect{0, 300, 40, 120}});
    device->SetSystemInfo("Folded", "Android OS 14 / API-34");
    device->SaveProfile();
    auto again = Start();
    EXPECT_EQ(again->ScreenWidth(), 1280);
    EXPECT_EQ(again->SafeArea(), (Rect{40, 0, 1200, 720}));
    ASSERT_EQ(again->CutOuts().size(), 1u);
    EXPECT_EQ(again->CutOuts()[0], (Rect{0, 300, 40, 120}));
    EXPECT_EQ(again->OperatingSystem(), "Android OS 14 / API-34");
    EXPECT_THROW(again->SetScreenSize(-1, 10), Engine::ArgumentOutOfRangeException);
}

TEST_F(DeviceProfileFile, ABadFileGivesAnErrorAndTheDefaultsAndStaysAsItWas)
{
    const char* kBad[] = {
        "{\"screenWidth\": ",                     // not JSON
        "[]",                                     // not an object
        R"({"screenWidth": "wide"})",             // wrong kind
        R"({"screenWidth": -5})",                 // negative
        R"({"safeArea": {"x": 0, "width": -1}})", // negative rectangle
        R"({"safeArea": {"x": 1e300}})",          // past what a float holds
        R"({"cutOuts": {"x": 0}})",               // not a list
        R"({"deviceModel": 7})",                  // wrong kind
    };
    for (const char* bad : kBad) {
        SCOPED_TRACE(bad);
        WriteProfile(bad);
        int errors = 0;
        // The hook counts errors that name the profile file, so an unrelated message does not
        // disturb the count. It holds a reference to this round's counter and must be cleared
        // before the round ends; left in place, it would run again in the next round with a dead
        // reference.
        Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error && message.find("device.json") != std::string::npos) {
                ++errors;
            }
        });
        auto device = Start();
        Engine::Debug::ClearLogHooks();
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(device->ScreenWidth(), 1080);
        EXPECT_EQ(device->DeviceModel(), "Stagehand Emulated Phone");
        std::string text;
        ASSERT_TRUE(Engine::ReadWholeFile(ProfilePath(), text));
        // The text must match byte for byte: a start that fell back to the defaults must not write
        // them over a file the user may still want to repair.
        EXPECT_EQ(text, bad);
    }
}

TEST(PackagedTextResources, PutTextIsLoadedByNameAfterARestart)
{
    TemporaryFolder folder;
    {
        // The inner scope destroys the first device, so the texts read further down come from the
        // disk and not from its memory.
        auto device = Device::CreateEmulated(folder.Path(), PlatformId::Android);
        device->Resources().Put("version", "1.0.2\nabc:3\n");
        device->Resources().Put("configs/GameConfig", "updateserver,http://127.0.0.1/\n");
        // A second Put under the same name replaces the text. The name maps to a file by adding
        // ".txt" below Resources, and a "/" in it makes a subfolder.
        device->Resources().Put("version", "1.0.3\n");
        EXPECT_EQ(device->Resources().LoadText("missing"), std::nullopt);
    }
    auto device = Device::CreateEmulated(folder.Path(), PlatformId::Android);
    EXPECT_EQ(device->Resources().LoadText("version"), "1.0.3\n");
    EXPECT_EQ(device->Resources().LoadText("configs/GameConfig"), "updateserver,http://127.0.0.1/\n");
    EXPECT_TRUE(fs::is_regular_file(device->ApplicationDataPath() + "/Resources/version.txt"));
}

TEST(PackagedTextResources, NamesThatLeaveTheFolderAreRefused)
{
    FreshDevice device;
    device->Resources().Put("info", "inside");
    // Besides names that climb out of the folder, other spellings of an inside name are refused,
    // such as "./info" and "a//b", so one resource cannot be reached under two names.
    const char* kNames[] = {"", "../info", "a/../../info", "/etc/passwd", "./info", "a//b", "a\\b", "info/"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        // Writing under a bad name throws, while reading treats it like a resource that does not
        // exist.
        EXPECT_THROW(device->Resources().Put(name, "x"), Engine::ArgumentException);
        EXPECT_EQ(device->Resources().LoadText(name), std::nullopt);
        EXPECT_FALSE(device->Resources().Contains(name));
    }
    // The explicit length keeps the null character inside the string; built from a plain C string,
    // the name would end at "in".
    EXPECT_THROW(device->Resources().Put(std::string("in\0fo", 5), "x"), Engine::ArgumentException);
    // This is where "../info" would have landed, one level above Resources.
    EXPECT_FALSE(fs::exists(device->ApplicationDataPath() + "/info.txt"));
    EXPECT_EQ(device->Resources().LoadText("info"), "inside");
}

TEST(SystemBrowser, OnlyHttpAndHttpsUrlsWithAHostGoToTheBrowser)
{
    FreshDevice device;
    std::vector<std::string> handed;
    // The handler takes the place of the real browser and records what it is given, to be compared
    // with the device's own list of opened URLs.
    device->SetBrowserHandler([&](const std::string& url) { handed.push_back(url); });
    std::vector<std::string> warnings;
    Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Warning) {
            warnings.push_back(message);
        }
    });
    // The scheme is matched without regard to case, and characters outside ASCII pass. Other
    // schemes, a missing host, spaces and control characters are refused.
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.com/news?id=3#top", true},
        {"HTTP://example.com", true},
        {"http://例子.测试/路径", true},
        {"x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://", false},
        {"https:///path", false},
        {"http://example.com/a b", false},
        {"http://example.com/\nforged line", false},
        {"http://example.com/\x7f", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        size_t warningsBefore = warnings.size();
        EXPECT_EQ(device->OpenUrl(c.url), c.opened);
        // A refusal adds exactly one warning and an accepted URL adds none.
        EXPECT_EQ(warnings.size(), warningsBefore + (c.opened ? 0 : 1));
        if (c.opened) {
            expected.push_back(c.url);
        }
    }
    // The hook refers to the local list of warnings, so it is removed before that list goes away.
    Engine::Debug::ClearLogHooks();
    EXPECT_EQ(device->OpenedUrls(), expected);
    EXPECT_EQ(handed, expected);
    // the refused control character shows as "?", so the warning stays one line
    for (const std::string& warning : warnings) {
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
}

// Sets or clears an environment variable for the scope and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer from getenv. A null value removes the variable for the scope.
        if (const char* old = std::getenv(name)) {
            m_Old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { m_Old ? ::setenv(m_Name, m_Old->c_str(), 1) : ::unsetenv(m_Name); }

private:
    // Just the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(CurrentDevice, DefaultsToALinuxPlayerInTheUsersDataFolder)
{
    TemporaryFolder folder;
    ScopedEnvironment home("HOME", (folder.Path() + "/home").c_str());
    // An absolute XDG_DATA_HOME is used as the base. A relative or absent one is passed over in
    // favour of .local/share below HOME, which points into the temporary folder here.
    struct Case {
        std::optional<std::string> xdg;
        std::string root;
    } cases[] = {
        {folder.Path() + "/xdg", folder.Path() + "/xdg/stagehand"},
        {std::string("relative/xdg"), folder.Path() + "/home/.local/share/stagehand"},
        {std::nullopt, folder.Path() + "/home/.local/share/stagehand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        // Without this, Current would keep returning the device made in the previous round, whose
        // root came from the old environment.
        Device::SetCurrent(nullptr);
        EXPECT_EQ(Device::DefaultRootFolder(), c.root);
        Device& current = Device::Current();
        EXPECT_EQ(current.Platform(), PlatformId::LinuxPlayer);
        EXPECT_EQ(current.RootFolder(), c.root);
        EXPECT_TRUE(fs::is_directory(current.WritableDataDirectory()));
        // The default device is created once and then kept, so a second call returns the same
        // object.
        EXPECT_EQ(&Device::Current(), &current);
    }
    // Drops the device whose root lies in the folder about to be removed, so that later tests do
    // not pick it up.
    Device::SetCurrent(nullptr);
}

TEST(CurrentDevice, ASetDeviceIsCurrentUntilReplaced)
{
    {
        FreshDevice phone(PlatformId::IOS);
        EXPECT_EQ(&Device::Current(), &*phone);
        EXPECT_EQ(Device::CurrentShared().get(), &*phone);
        // Changing the device through one handle shows through the other, as both reach the same
        // object.
        phone->SetPlaying(false);
        EXPECT_FALSE(Device::Current().IsPlaying());
    }
    TemporaryFolder folder;
    // The end of the block above cleared the current device, so the next call to Current creates
    // the default one. The variable is set first to keep that device out of the user's real data
    // folder.
    ScopedEnvironment xdg("XDG_DATA_HOME", folder.Path().c_str());
    EXPECT_EQ(Device::Current().Platform(), PlatformId::LinuxPlayer);
    Device::SetCurrent(nullptr);
}

} // namespace
