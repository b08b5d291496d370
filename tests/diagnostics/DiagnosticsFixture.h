// Shared pieces of the diagnostics tests: a fresh emulated phone in a temporary folder with the
// en-US culture and a player loop on a manual clock, a recorder of every log line, and a UDP log
// listener on a loopback port.
#pragma once

#include "diagnostics/LogWriter.h"
#include "diagnostics/OutLog.h"
#include "diagnostics/RemoteLogSender.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"
#include "platform/transport/UdpSocket.h"
#include "support/TestFolderName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace DiagnosticsTest {

// The whole content of a file ("" when it does not exist).
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text (without their line ends).
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every log line while it lives.
class LogRecorder {
public:
    struct Line {
        std::string message;
        Engine::LogType type;
    };
    LogRecorder()
    {
        id_ = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            lines.push_back({message, type});
        });
    }
    ~LogRecorder() { Engine::Debug::RemoveLogHook(id_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // How many lines of the type contain the text.
    int Count(Engine::LogType type, const std::string& part) const
    {
        int count = 0;
        for (const auto& line : lines)
            if (line.type == type && line.message.find(part) != std::string::npos) ++count;
        return count;
    }

    std::vector<Line> lines;

private:
    int id_ = 0;
};

// A device in a fresh folder, a loop on a manual clock, and the diagnostics' process-wide state
// back at its defaults around each test.
class DeviceTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::PlayerLoop> loop;

    // Where the test's device lives; a test may mount something there first.
    virtual std::filesystem::path DeviceRoot()
    {
        return std::filesystem::temp_directory_path() /
               ("stagehand-diag-" + std::to_string(::getpid()) + "-" + TestSupport::CurrentTestFolderName());
    }

    void SetUp() override
    {
        root = DeviceRoot();
        std::filesystem::remove_all(root);
        Engine::Culture::SetDefault("en-US");
        Engine::Device::SetCurrent(Engine::Device::CreateEmulated(root.string(), Engine::PlatformId::Android));
        ResetDiagnostics();
        loop = std::make_unique<Engine::PlayerLoop>(clock);
    }

    void TearDown() override
    {
        loop.reset();
        ResetDiagnostics();
        Engine::Device::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void ResetDiagnostics()
    {
        LogWriter::resetInstance();
        OutLog::isCanWriteFile = false;
        OutLog::isNotPrintAndRecord = true;
        OutLog::mLines.clear();
        OutLog::mWriteTxt.clear();
        RemoteLogSender::url = "";
        RemoteLogSender::IpAddress = "";
        RemoteLogSender::Port = 8888;
        RemoteLogSender::IsLogToFile = false;
        RemoteLogSender::SendUDP = false;
        RemoteLogSender::username = "unset";
        RemoteLogSender::platform = "local";
        RemoteLogSender::keystr = RemoteLogSender::DefaultReportKey;
        RemoteLogSender::version = "";
        RemoteLogSender::totalErrorSend = 0;
        RemoteLogSender::Parameters = nullptr;
    }

    std::filesystem::path DataDirectory() const { return Engine::Device::Current().WritableDataDirectory(); }
    void Frame() { loop->StepFrame(1.0 / 60); }
};

// A UDP log listener on a free loopback port.
class UdpListener {
public:
    UdpListener() { socket_.Open(0, "127.0.0.1"); }
    std::uint16_t Port() const { return socket_.BoundPort(); }
    // The next datagram, or nothing after a bounded wait.
    std::optional<Engine::Transport::Datagram> Next(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        return socket_.Receive(limit);
    }

private:
    Engine::Transport::UdpSocket socket_;
};

} // namespace DiagnosticsTest
