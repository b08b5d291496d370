// The error log file "outLog.txt": what is recorded, how lines are stamped and written out once a
// frame, the bound of the recent lines, and the storage-full stop.
#include "DiagnosticsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/base/Exceptions.h"
#include "platform/modules/FrameworkModules.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <regex>
#include <thread>

using namespace DiagnosticsTest;

namespace {

const std::regex kStamped(R"(^\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M:.*)");
const std::string kBom = "\xEF\xBB\xBF";

class OutLogTest : public DeviceTest {
protected:
    OutLog* outLog = nullptr;
    std::filesystem::path OutPath() const { return DataDirectory() / "outLog.txt"; }
    // Attaches OutLog and runs its first frame, which starts recording.
    void Start()
    {
        outLog = Engine::SceneObject::Create("Log")->AttachComponent<OutLog>();
        Frame();
    }
};

} // namespace

TEST_F(OutLogTest, OnlyErrorsAndExceptionsReachTheFileAsTwoStampedLines)
{
    std::ofstream(OutPath()) << "left from the last session\n";
    Start();
    EXPECT_FALSE(std::filesystem::exists(OutPath())); // deleted when recording starts
    EXPECT_EQ(outLog->outpath, OutPath().string());

    Engine::Debug::Log("plain line");
    Engine::Debug::LogWarning("a warning");
    Engine::Debug::LogAssertion("an assert");
    Engine::Debug::LogError("it broke");
    Engine::Debug::LogException(Engine::InvalidOperationException("bad state"));
    EXPECT_EQ(OutLog::mWriteTxt.size(), 4u); // nothing is written before the frame
    Frame();
    EXPECT_TRUE(OutLog::mWriteTxt.empty());

    std::string text = ReadFile(OutPath());
    ASSERT_EQ(text.substr(0, 3), kBom);
    auto lines = Lines(text.substr(3));
    ASSERT_GE(lines.size(), 4u);
    // the stack traces run over several lines of their own; the stamps count the recorded lines
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return std::regex_match(line, kStamped); }),
              4);
    EXPECT_TRUE(lines[0].ends_with(":it broke")) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], kStamped)) << "the stack trace gets its own stamp";
    EXPECT_EQ(text.find("plain line"), std::string::npos);
    EXPECT_EQ(text.find("a warning"), std::string::npos);
    EXPECT_EQ(text.find("an assert"), std::string::npos);
    EXPECT_NE(text.find(":InvalidOperationException: bad state"), std::string::npos);
}

TEST_F(OutLogTest, RecentLinesAreBoundedButEveryLineStaysPending)
{
    Start();
    for (int i = 1; i <= 22; ++i) OutLog::Log({"line " + std::to_string(i), "x"});
    ASSERT_EQ(OutLog::mLines.size(), OutLog::MaxLines);
    EXPECT_TRUE(OutLog::mLines.front().ends_with(":line 2, x"));
    EXPECT_TRUE(OutLog::mLines.back().ends_with(":line 22, x"));
    ASSERT_EQ(OutLog::mWriteTxt.size(), 22u);

    OutLog::forceUpdate();
    auto lines = Lines(ReadFile(OutPath()).substr(3));
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_TRUE(lines.front().ends_with(":line 1, x"));
}

TEST_F(OutLogTest, NothingIsRecordedBeforeStartOrWhileNotPlaying)
{
    OutLog::Log({"too early"});
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    Start();
    Engine::Device::Current().SetPlaying(false);
    Engine::Debug::LogError("editor outside play mode");
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
}

TEST_F(OutLogTest, WithoutFileOutputNothingIsQueuedForTheFile)
{
    outLog = Engine::SceneObject::Create("Log")->AttachComponent<OutLog>();
    outLog->listenErrorAndWriteToFile(false);
    for (int i = 0; i < 300; ++i) Engine::Debug::LogError("error " + std::to_string(i));
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    EXPECT_EQ(OutLog::mLines.size(), OutLog::MaxLines); // the recent lines are still kept
    EXPECT_TRUE(std::any_of(OutLog::mLines.begin(), OutLog::mLines.end(),
                            [](const std::string& line) { return line.ends_with(":error 299"); }));
    EXPECT_FALSE(std::filesystem::exists(OutPath()));
}

TEST_F(OutLogTest, ErrorsLoggedOnAnotherThreadWhileWritingAreNeitherLostNorRepeated)
{
    Start();
    constexpr int kErrors = 1000;
    std::atomic<bool> done{false};
    // a service's poll thread logs while the main thread takes its lines and writes the file out
    std::thread worker([&] {
        for (int i = 0; i < kErrors; ++i) Engine::Debug::LogError("worker error " + std::to_string(i) + ";");
        done = true;
    });
    while (!done) {
        Engine::Debug::DeliverPending();
        OutLog::forceUpdate();
    }
    worker.join();
    Engine::Debug::DeliverPending();
    OutLog::forceUpdate();

    const std::string text = ReadFile(OutPath());
    for (int i = 0; i < kErrors; ++i) {
        const std::string line = ":worker error " + std::to_string(i) + ";";
        const auto first = text.find(line);
        ASSERT_NE(first, std::string::npos) << "lost " << line;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "repeated " << line;
    }
}

TEST_F(OutLogTest, DestroyedItStopsListening)
{
    Start();
    Engine::Object* object = outLog->Owner();
    LogRecorder log;
    Engine::DestroyImmediate(object);
    EXPECT_EQ(log.Count(Engine::LogType::Log, "OutLog销毁"), 1);
    Engine::Debug::LogError("after the end");
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
}

namespace {

// A device whose writable data directory can be filled up: a small tmpfs mounted for the test
// when it runs as root, else the file is pointed at /dev/full, which is always full.
class OutLogStorageFullTest : public OutLogTest {
protected:
    std::filesystem::path mountPoint;
    bool mounted = false;

    std::filesystem::path DeviceRoot() override
    {
        mountPoint = OutLogTest::DeviceRoot();
        std::filesystem::create_directories(mountPoint);
        if (::geteuid() == 0) mounted = ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") == 0;
        return mountPoint / "device"; // inside the mount, which the fixture's clean-up cannot remove
    }

    void TearDown() override
    {
        OutLogTest::TearDown();
        if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(mountPoint, ignored);
    }

    // Makes the next write of "outLog.txt" fail for want of space.
    void FillStorage()
    {
        if (mounted) {
            std::ofstream filler(DataDirectory() / "filler", std::ios::binary);
            std::string block(4096, 'x');
            for (int i = 0; i < 1024 && filler; ++i)
                filler.write(block.data(), static_cast<std::streamsize>(block.size())), filler.flush();
        } else {
            std::filesystem::create_symlink("/dev/full", OutPath());
        }
    }

    // Gives the space back.
    void FreeStorage() { std::filesystem::remove(mounted ? DataDirectory() / "filler" : OutPath()); }
};

} // namespace

TEST_F(OutLogStorageFullTest, FullStorageDropsThePendingLinesAndStopsWriting)
{
    if (!std::filesystem::exists("/dev/full") && !mounted)
        GTEST_SKIP() << "neither a tmpfs mount nor /dev/full is available";
    std::cout << (mounted ? "storage: a 256k tmpfs mounted for the test\n"
                          : "storage: /dev/full (not root, or mount refused)\n");
    Start();
    FillStorage();

    LogRecorder log;
    Engine::Debug::LogError("first error");
    Engine::Debug::LogError("second error");
    ASSERT_EQ(OutLog::mWriteTxt.size(), 4u);
    Frame(); // the write fails; its exception reaches the log and turns file output off
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "Disk full"), 1);
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    EXPECT_FALSE(OutLog::isCanWriteFile);

    // with space again, file output stays off for the session, and nothing is queued for it
    FreeStorage();
    Engine::Debug::LogError("third error");
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    Frame();
    Frame();
    EXPECT_EQ(ReadFile(OutPath()).find("error"), std::string::npos);
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "Disk full"), 1);

    // until recording is started again
    outLog->listenErrorAndWriteToFile(true);
    Engine::Debug::LogError("fourth error");
    Frame();
    EXPECT_NE(ReadFile(OutPath()).find(":fourth error"), std::string::npos);
}

TEST(DiagnosticsComponents, TheSceneBinderCanAttachThemByName)
{
    for (const char* name : {"OutLog", "RemoteLogSender"}) {
        auto component = Engine::TypeRegistry::Create(Engine::PluginModule, name);
        ASSERT_TRUE(component) << name;
        EXPECT_STREQ(component->FullName(), name);
    }
}
