// The log listener program: it prints each datagram as one line with its log type, shows a bad
// datagram as the codec's warning and fallback record, stops by itself, and rejects bad arguments.
#include "DiagnosticsFixture.h"

#include "diagnostics/LogPacket.h"

#include <sys/wait.h>

#include <cstdio>

using namespace DiagnosticsTest;

namespace {

// Runs the listener with the arguments; reads its output line by line.
class Listener {
public:
    explicit Listener(const std::string& arguments)
    {
        std::string command = std::string(STAGEHAND_LOGLISTEN) + " " + arguments + " 2>&1";
        pipe_ = ::popen(command.c_str(), "r");
    }
    ~Listener()
    {
        if (pipe_) ::pclose(pipe_);
    }
    // The next line without its line end, or nothing at the end of the output.
    std::optional<std::string> Line()
    {
        char buffer[4096];
        if (!pipe_ || !std::fgets(buffer, sizeof buffer, pipe_)) return std::nullopt;
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    // Waits for the program to end; its exit status.
    int Finish()
    {
        int status = ::pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    FILE* pipe_ = nullptr;
};

} // namespace

TEST(LogListen, PrintsEachDatagramAsOneLineWithItsType)
{
    Listener listener("--port 0 --bind 127.0.0.1 --count 4 --seconds 20");
    auto banner = listener.Line();
    ASSERT_TRUE(banner);
    const std::string prefix = "Listening for log datagrams on UDP port ";
    ASSERT_EQ(banner->rfind(prefix, 0), 0u) << *banner;
    auto port = static_cast<std::uint16_t>(std::stoi(banner->substr(prefix.size())));

    Engine::Transport::UdpSocket sender;
    sender.Open(0, "127.0.0.1");
    sender.SendTo("127.0.0.1", port,
                  LogPacket("资源加载失败\nsecond line", "at Boot()", Engine::LogType::Error).ToByteArray());
    sender.SendTo("127.0.0.1", port, std::string("\x05garbage"));
    sender.SendTo("127.0.0.1", port, LogPacket("\x1b[2Jdone", "", Engine::LogType::Log).ToByteArray());
    // U+009B (the C1 form of ESC [) and U+0085; a lone 0x9B byte arrives as U+FFFD; U+00A0 and
    // what follows are printable
    sender.SendTo("127.0.0.1", port,
                  LogPacket("\xC2\x9B"
                            "2J \xC2\x85 \x9B"
                            "2J \xC2\xA0é",
                            "", Engine::LogType::Warning)
                      .ToByteArray());

    std::vector<std::string> lines;
    while (auto line = listener.Line()) lines.push_back(*line);
    EXPECT_EQ(listener.Finish(), 0);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[Error] 资源加载失败\\nsecond line");
    EXPECT_EQ(lines[1].rfind("[Warning] udp格式不对？", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "[Log] --");
    EXPECT_EQ(lines[3], "[Log] \\x1B[2Jdone");
    EXPECT_EQ(lines[4], "[Warning] \\u009B2J \\u0085 \xEF\xBF\xBD"
                        "2J \xC2\xA0é");
}

TEST(LogListen, StopsAfterItsSecondsAndRejectsBadArguments)
{
    {
        Listener listener("--port 0 --bind 127.0.0.1 --seconds 0.2");
        ASSERT_TRUE(listener.Line());
        EXPECT_FALSE(listener.Line());
        EXPECT_EQ(listener.Finish(), 0);
    }
    for (const char* bad : {"--port 70000", "--port", "--count 0", "--seconds -1", "--colour"}) {
        Listener listener(bad);
        auto line = listener.Line();
        ASSERT_TRUE(line) << bad;
        EXPECT_EQ(line->rfind("stagehand-loglisten: ", 0), 0u) << *line;
        while (listener.Line()) {}
        EXPECT_EQ(listener.Finish(), 2) << bad;
    }
    Listener help("--help");
    EXPECT_EQ(help.Line()->rfind("usage: stagehand-loglisten", 0), 0u);
    while (help.Line()) {}
    EXPECT_EQ(help.Finish(), 0);
}

TEST(LogListen, AFloodOfGarbageShowsItsFirstDatagramsThenCounts)
{
    const int sent = 300;
    Listener listener("--port 0 --bind 127.0.0.1 --count " + std::to_string(sent) + " --seconds 10");
    auto banner = listener.Line();
    ASSERT_TRUE(banner);
    auto port = static_cast<std::uint16_t>(std::stoi(banner->substr(banner->rfind(' ') + 1)));

    Engine::Transport::UdpSocket sender;
    sender.Open(0, "127.0.0.1");
    for (int i = 0; i < sent; ++i) {
        sender.SendTo("127.0.0.1", port, std::string("\x05garbage"));
        // a few at a time with pauses, so that a listener that a loaded machine keeps waiting for
        // its turn still finds every datagram in its socket's buffer
        if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    std::vector<std::string> lines;
    while (auto line = listener.Line()) lines.push_back(*line);
    EXPECT_EQ(listener.Finish(), 0);
    int shown = 0;
    long counted = 0;
    const std::string summary = "[Warning] ";
    for (const auto& line : lines) {
        if (line == "[Log] --") {
            ++shown;
        } else if (line.find(" more datagrams that do not decode in the last ") != std::string::npos) {
            counted += std::stol(line.substr(summary.size()));
        } else {
            EXPECT_EQ(line.rfind("[Warning] udp格式不对？", 0), 0u) << line;
        }
    }
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(shown + counted, sent); // every datagram shown or counted, none lost from the figures
    EXPECT_LE(lines.size(), 2u * 5 + 3);
}
