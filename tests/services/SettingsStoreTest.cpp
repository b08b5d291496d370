// The settings store keeps its values, with their kinds, across a restart of the device and
// across a write that is interrupted at any point (in the process, or by killing a child).
#include "FreshDevice.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Device.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WholeFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Engine::Device;
using Engine::PlatformId;
using Engine::SettingsStore;
using Engine::WriteStage;
using ServicesTest::TemporaryFolder;

namespace fs = std::filesystem;

// Writes values through the store of one device and reads them back through a second device on the
// same folder, so that what is compared has passed through settings.json. With auto-save on, as it
// is at the start, a Set or Delete writes the file at once, and most cases rely on this instead of
// calling Save. Later cases damage the file, stop a write at a chosen stage or take the folder
// away, then check both what a restart finds and what the running store still holds.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A new device on the same folder: what the next start of the application sees.
    std::shared_ptr<Device> Restart() const { return Device::CreateEmulated(m_Folder.Path(), PlatformId::Android); }
    // Asks the live device for the path, so it must not be called after m_Device.reset(); cases
    // that reset the device build the path from m_Folder.
    std::string SettingsFile() const { return m_Device->Settings().FilePath(); }

    // The hooks are process-wide and refer to locals of a case, so they must not stay behind for
    // the next one, even after a failed ASSERT.
    void TearDown() override { Engine::Debug::ClearLogHooks(); }

    // The folder must stay declared before the device: members are initialised in this order, and
    // Restart already needs the path. Destruction runs the other way, so the device goes before
    // its folder.
    TemporaryFolder m_Folder;
    std::shared_ptr<Device> m_Device = Restart();
};

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAcrossARestart)
{
    SettingsStore& settings = m_Device->Settings();
    settings.SetString("userId", "p03");
    settings.SetString("name", "名前 ✓");
    settings.SetString("empty", "");
    settings.SetInt("volume", 7);
    settings.SetInt("lowest", std::numeric_limits<int>::min());
    settings.SetInt("highest", std::numeric_limits<int>::max());
    settings.SetFloat("gamma", 0.1f);
    settings.SetFloat("whole", 3.0f);
    settings.SetFloat("negative", -2.5e-8f);
    // Lets go of the first device without calling Save, so the values below are there just because
    // each Set wrote them.
    m_Device.reset();

    auto restarted = Restart();
    SettingsStore& again = restarted->Settings();
    EXPECT_EQ(again.GetString("userId"), "p03");
    EXPECT_EQ(again.GetString("name"), "名前 ✓");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetInt("volume"), 7);
    EXPECT_EQ(again.GetInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetInt("highest"), std::numeric_limits<int>::max());
    // bit for bit, and a whole-number float stays a float
    EXPECT_EQ(again.GetFloat("gamma"), 0.1f);
    // Written as a bare 3, this value could come back as an integer. The default of -1 shows the
    // difference: GetFloat finds 3.0, while GetInt sees another kind and returns -1.
    EXPECT_EQ(again.GetFloat("whole", -1.0f), 3.0f);
    EXPECT_EQ(again.GetInt("whole", -1), -1);
    EXPECT_EQ(again.GetFloat("negative"), -2.5e-8f);
    // Loading the file must not count as a change.
    EXPECT_FALSE(again.HasUnsavedChanges());
}

TEST_F(SettingsStoreTest, AReadOfAnotherKindOrAnAbsentKeyGivesTheDefault)
{
    SettingsStore& settings = m_Device->Settings();
    // No kind is converted into another: the text "12" is not parsed as a number, and the integer
    // 12 is not widened to a float.
    settings.SetString("text", "12");
    settings.SetInt("number", 12);
    settings.SetFloat("fraction", 1.5f);

    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(settings.GetString("number", "none"), "none");
    EXPECT_EQ(settings.GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(settings.GetInt("fraction", -1), -1);
    EXPECT_EQ(settings.GetString("missing", "fff"), "fff");
    EXPECT_EQ(settings.GetInt("missing"), 0);
    EXPECT_EQ(settings.GetFloat("missing"), 0.0f);
    // a later Set of another kind replaces the value and its kind
    settings.SetString("number", "twelve");
    EXPECT_EQ(settings.GetInt("number", -1), -1);
    EXPECT_EQ(settings.GetString("number"), "twelve");
}

TEST_F(SettingsStoreTest, DeletesReachTheFile)
{
    SettingsStore& settings = m_Device->Settings();
    settings.SetString("a", "1");
    settings.SetString("b", "2");
    settings.DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    settings.DeleteKey("never there");
    {
        // The first device is still running, so a deletion that was just made in its memory would
        // show up here as a key that is still present.
        auto restarted = Restart();
        EXPECT_FALSE(restarted->Settings().HasKey("a"));
        EXPECT_EQ(restarted->Settings().GetString("b"), "2");
    }
    settings.DeleteAll();
    auto restarted = Restart();
    EXPECT_TRUE(restarted->Settings().Keys().empty());
}

TEST_F(SettingsStoreTest, WithoutAutoSaveOnlySaveWrites)
{
    SettingsStore& settings = m_Device->Settings();
    settings.SetString("kept", "yes");
    // From here on a Set changes the memory and marks the store as unsaved. "kept" was set before
    // the switch and is already in the file, while "pending" has to wait for Save.
    settings.SetAutoSave(false);
    settings.SetString("pending", "later");
    EXPECT_TRUE(settings.HasUnsavedChanges());
    EXPECT_FALSE(Restart()->Settings().HasKey("pending"));

    settings.Save();
    EXPECT_FALSE(settings.HasUnsavedChanges());
    auto restarted = Restart();
    EXPECT_EQ(restarted->Settings().GetString("pending"), "later");
    EXPECT_EQ(restarted->Settings().GetString("kept"), "yes");
}

TEST_F(SettingsStoreTest, ValuesWithoutAJsonFormAreRefusedAndChangeNothing)
{
    SettingsStore& settings = m_Device->Settings();
    settings.SetFloat("gamma", 2.0f);
    settings.SetString("name", "ok");
    // JSON has no number for NaN or infinity, and its text must be valid UTF-8. The check has to
    // come before the value is stored, or the good value set above would be lost.
    EXPECT_THROW(settings.SetFloat("gamma", std::nanf("")), Engine::ArgumentException);
    EXPECT_THROW(settings.SetFloat("gamma", std::numeric_limits<float>::infinity()), Engine::ArgumentException);
    EXPECT_THROW(settings.SetString("name", std::string("\xff\xfe", 2)), Engine::ArgumentException);
    // Keys are checked like values: 0xC3 opens a two-byte UTF-8 sequence that never gets its
    // second byte.
    EXPECT_THROW(settings.SetInt(std::string("\xc3", 1), 1), Engine::ArgumentException);

    auto restarted = Restart();
    EXPECT_EQ(restarted->Settings().GetFloat("gamma"), 2.0f);
    EXPECT_EQ(restarted->Settings().GetString("name"), "ok");
    // Two keys, "gamma" and "name": the refused key left no entry behind.
    EXPECT_EQ(restarted->Settings().Keys().size(), 2u);
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    m_Device.reset();
    const std::string file = m_Folder.Path() + "/data/settings.json";
    // The first text is JSON cut off in the middle; the second is valid JSON but a list, not an
    // object with named values.
    for (const char* broken : {"{\"userId\": \"p0", "[1, 2]"}) {
        {
            std::ofstream(file, std::ios::trunc) << broken;
        }
        std::vector<std::string> errors;
        // Installed before the restart, because the file is read, and the error logged, while the
        // device starts.
        Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) {
                errors.push_back(message);
            }
        });
        auto restarted = Restart();
        Engine::Debug::ClearLogHooks();
        ASSERT_EQ(errors.size(), 1u) << broken;
        EXPECT_NE(errors[0].find("settings.json"), std::string::npos) << errors[0];
        EXPECT_TRUE(restarted->Settings().Keys().empty());

        restarted->Settings().SetString("userId", "new");
        std::string aside;
        // The damaged text survives under ".broken" even after a new value has been saved. In the
        // second round that name is already taken, and the newer damaged file replaces the earlier
        // one.
        ASSERT_TRUE(Engine::ReadWholeFile(file + ".broken", aside));
        EXPECT_EQ(aside, broken);
        EXPECT_EQ(Restart()->Settings().GetString("userId"), "new");
    }
}

TEST_F(SettingsStoreTest, MembersOfOtherJsonKindsAreKeptOnWrite)
{
    m_Device.reset();
    const std::string file = m_Folder.Path() + "/data/settings.json";
    {
        std::ofstream(file, std::ios::trunc) << R"({"flags": [1, 2], "old": true, "userId": "p1"})";
    }
    auto device = Restart();
    // Lists and booleans have no getter in use here, yet their keys count as present; reading one
    // as a string gives the default, as for any other mismatch of kind.
    EXPECT_TRUE(device->Settings().HasKey("flags"));
    EXPECT_EQ(device->Settings().GetString("old", "x"), "x");
    device->Settings().SetString("userId", "p2");

    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(file, text));
    auto written = nlohmann::json::parse(text);
    // Saving "userId" rewrites the file, so the store must carry along the members it cannot
    // interpret or they would be lost.
    EXPECT_EQ(written["flags"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(written["old"], true);
    EXPECT_EQ(written["userId"], "p2");
}

// Where a write is stopped, and whether the new value must be there afterwards.
struct Interruption {
    WriteStage stage;
    bool newValueSurvives;
};

// The rename is the dividing point. Up to it the real file is untouched and the old value remains;
// after it the new value is in place, even though the writer never got to finish.
const Interruption kInterruptions[] = {
    {WriteStage::TemporaryPartlyWritten, false},
    {WriteStage::TemporaryWritten, false},
    {WriteStage::Replaced, true},
};

std::string StageName(WriteStage stage)
{
    switch (stage) {
    case WriteStage::TemporaryPartlyWritten: return "half written";
    case WriteStage::TemporaryWritten: return "written, not renamed";
    case WriteStage::Replaced: return "renamed";
    }
    // Reached for a value that matches no case; without it the function would end without
    // returning a string.
    return "?";
}

TEST_F(SettingsStoreTest, AFailureInjectedDuringAWriteLeavesTheOldFile)
{
    for (const Interruption& interruption : kInterruptions) {
        SCOPED_TRACE(StageName(interruption.stage));
        SettingsStore& settings = m_Device->Settings();
        // These two writes finish before the hook is set, so the file holds a complete old state
        // for the interrupted write to endanger.
        settings.SetString("userId", "old");
        settings.SetInt("level", 3);
        settings.SetWriteStageHook([&](WriteStage stage) {
            if (stage == interruption.stage) {
                throw std::runtime_error("injected");
            }
        });
        // The exception thrown by the hook comes out of SetString, also at the Replaced stage,
        // where the new value is already in the file.
        EXPECT_THROW(settings.SetString("userId", "new"), std::runtime_error);
        // Must be removed before the Save below, which would otherwise be stopped at the same
        // stage.
        settings.SetWriteStageHook({});

        auto restarted = Restart();
        EXPECT_EQ(restarted->Settings().GetString("userId"), interruption.newValueSurvives ? "new" : "old");
        // "level" was not part of the interrupted change, so losing it would mean that the file as
        // a whole was damaged.
        EXPECT_EQ(restarted->Settings().GetInt("level"), 3);
        EXPECT_FALSE(fs::exists(Engine::TemporaryPathFor(SettingsFile())));

        // the running store still has the value and writes it with the next save
        EXPECT_EQ(settings.GetString("userId"), "new");
        settings.Save();
        EXPECT_EQ(Restart()->Settings().GetString("userId"), "new");
    }
}

TEST_F(SettingsStoreTest, AProcessKilledDuringAWriteLeavesTheOldFile)
{
    for (const Interruption& interruption : kInterruptions) {
        SCOPED_TRACE(StageName(interruption.stage));
        // From the second round on, the file holds "after" while this store still remembers "old".
        // The round therefore relies on a Set that writes even when its value has not changed.
        m_Device->Settings().SetString("userId", "old");
        m_Device->Settings().SetFloat("gamma", 1.5f);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // SIGKILL cannot be caught, so no destructor or handler in the child gets to tidy up,
        // unlike with the injected exception. Should the hook not fire, _exit ends the child
        // before it can return into the test runner or destroy the fixture, which would remove the
        // folder the parent is using.
        if (child == 0) {
            // the child writes through its own device on the same folder and dies mid-write
            auto device = Restart();
            device->Settings().SetWriteStageHook([&](WriteStage stage) {
                if (stage == interruption.stage) {
                    ::raise(SIGKILL);
                }
            });
            device->Settings().SetString("userId", "new");
            ::_exit(3); // not reached when the hook fires
        }
        int status = 0;
        // Waiting comes first, so that the child is gone and the file no longer changes when the
        // parent reads it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // True just for a child ended by a signal; an exit with status 3 means the write ran to
        // its end without reaching the stage.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);

        auto restarted = Restart();
        EXPECT_EQ(restarted->Settings().GetString("userId"), interruption.newValueSurvives ? "new" : "old");
        EXPECT_EQ(restarted->Settings().GetFloat("gamma"), 1.5f);
        // a temporary file left by the killed writer does not disturb the next write
        restarted->Settings().SetString("userId", "after");
        EXPECT_EQ(Restart()->Settings().GetString("userId"), "after");
        EXPECT_FALSE(fs::exists(Engine::TemporaryPathFor(SettingsFile())));
    }
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsTheValueAndReportsTheError)
{
    // the folder is taken away rather than made read-only, since root may write anyway
    SettingsStore& settings = m_Device->Settings();
    settings.SetString("userId", "old");
    const fs::path data = m_Folder.Path() + "/data";
    const fs::path moved = m_Folder.Path() + "/data-away";
    // The store keeps its old path, which now leads into a missing folder, so the next write
    // fails.
    fs::rename(data, moved);

    std::vector<std::string> errors;
    Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error) {
            errors.push_back(message);
        }
    });
    // A failed automatic save is logged and does not throw, so the caller carries on with the new
    // value in memory. An explicit Save of the same state throws IOException.
    settings.SetString("userId", "new");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Settings not saved"), std::string::npos) << errors[0];
    EXPECT_TRUE(settings.HasUnsavedChanges());
    EXPECT_EQ(settings.GetString("userId"), "new");
    EXPECT_THROW(settings.Save(), Engine::IOException);

    // With the folder back, the same store can write again: the failure left it marked as unsaved,
    // and nothing has to be set a second time.
    fs::rename(moved, data);
    settings.Save();
    EXPECT_FALSE(settings.HasUnsavedChanges());
    EXPECT_EQ(Restart()->Settings().GetString("userId"), "new");
}

} // namespace
