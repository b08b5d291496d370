// The dated log file: its name, two runs of a day, failed writes reported once per file without
// feeding themselves through the log hook, an unopenable file, and whole lines from several threads.
#include "DiagnosticsFixture.h"

#include <chrono>
#include <cstdio>
#include <thread>

using namespace DiagnosticsTest;

namespace {

class LogWriterTest : public DeviceTest {
protected:
    std::string Today() const
    {
        std::tm local = Engine::Culture::ToLocalTime(std::chrono::system_clock::now());
        char text[40];
        std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return text;
    }
};

} // namespace

TEST_F(LogWriterTest, TheFileIsNamedByDayAndPlatform)
{
    auto writer = LogWriter::getInstance();
    EXPECT_EQ(writer, LogWriter::getInstance());
    EXPECT_EQ(writer->LogPath(), DataDirectory().string() + "/log/");
    EXPECT_EQ(writer->FilePath(), writer->LogPath() + "log_" + Today() + "_Android.txt");
    writer->WriteLog("hello");
    writer->WriteLog("日志");
    EXPECT_EQ(ReadFile(writer->FilePath()), "hello\n日志\n"); // UTF-8 without a byte order mark
}

TEST_F(LogWriterTest, ASecondRunOfTheDayWritesFromTheStart)
{
    std::string path;
    {
        LogWriter first(DataDirectory().string(), "Android");
        first.WriteMsg("first run, line one");
        first.WriteMsg("first run, line two");
        path = first.FilePath();
    }
    const std::string firstText = ReadFile(path);
    LogWriter second(DataDirectory().string(), "Android");
    ASSERT_EQ(second.FilePath(), path);
    second.WriteMsg("second run");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, 11), "second run\n");
    // what the first run wrote beyond the second's bytes remains
    EXPECT_EQ(text.substr(11), firstText.substr(11));
}

namespace {

// A failing write: a released writer, and a file on storage that is always full.
struct FailureCase {
    const char* name;
    const char* message;
};

class LogWriterFailureTest : public LogWriterTest, public ::testing::WithParamInterface<FailureCase> {};

} // namespace

TEST_P(LogWriterFailureTest, IsReportedOnceAndNeverFeedsItself)
{
    std::shared_ptr<LogWriter> writer;
    if (std::string(GetParam().name) == "released") {
        writer = std::make_shared<LogWriter>(DataDirectory().string(), "Android");
        writer->Release();
    } else {
        if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
        LogWriter probe(DataDirectory().string(), "Android");
        std::string path = probe.FilePath();
        probe.Release();
        std::filesystem::remove(path);
        std::filesystem::create_symlink("/dev/full", path);
        writer = std::make_shared<LogWriter>(DataDirectory().string(), "Android");
    }
    // like the remote reporter: every log line goes into the writer
    int hook = Engine::Debug::AddLogHook(
        [&](const std::string& message, const std::string&, Engine::LogType) { writer->WriteLog(message); });
    LogRecorder log;
    for (int i = 0; i < 50; ++i) writer->WriteLog("lost line " + std::to_string(i));
    Engine::Debug::RemoveLogHook(hook);

    // one error for the file, none for the later lines or for the report itself
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, Engine::LogType::Error);
    EXPECT_NE(log.lines[0].message.find(GetParam().message), std::string::npos) << log.lines[0].message;
}

INSTANTIATE_TEST_SUITE_P(Failures, LogWriterFailureTest,
                         ::testing::Values(FailureCase{"released", "Cannot write to a closed TextWriter."},
                                           FailureCase{"full", "Disk full"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogWriterTest, AFileThatCannotBeOpenedLeavesAnInertWriter)
{
    std::ofstream(DataDirectory() / "log") << "a file where the folder should be";
    LogRecorder log;
    auto writer = LogWriter::getInstance();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(log.lines[0].message, writer->OpenError());
    writer->WriteLog("skipped");
    EXPECT_EQ(log.lines.size(), 1u); // writes are skipped quietly
}

TEST_F(LogWriterTest, LinesFromSeveralThreadsStayWhole)
{
    auto writer = LogWriter::getInstance();
    const std::string body(200, '#');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) writer->WriteLog(std::to_string(t) + body);
        });
    for (auto& thread : threads) thread.join();
    auto lines = Lines(ReadFile(writer->FilePath()));
    ASSERT_EQ(lines.size(), 400u);
    for (const auto& line : lines) EXPECT_EQ(line.substr(1), body);
}
