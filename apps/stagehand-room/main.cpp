// stagehand-room: runs the sample room service until it is interrupted (or for --seconds).
#include "RoomService.h"

#include "../common/CommandLine.h"

#include "lockstep/BaseApplication.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

const char* const Usage = R"(usage: stagehand-room --key KEY [options]

A sample room service on the lockstep framework. Peers must present KEY when they connect;
others are rejected. Peers are seated in rooms as they connect, and every RS_SyncClientKeyframes
a peer sends is relayed to each peer of its room (the sender too) as RS_SyncKeyframes. Peers whose
heartbeats stop are disconnected.

options:
  --key KEY              the connection key (or set STAGEHAND_ROOM_KEY)
  --port P               UDP port to listen on (default 7777)
  --bind HOST            address to listen on (default 0.0.0.0)
  --room-size R          peers per room (default 8)
  --heartbeat-secs S     silence after which a peer is dropped (default 10)
  --seconds T            stop after T seconds (default: run until interrupted)
  --app-key NAME         the application key written in the start-up line (default stagehand-room)
  --help                 this text
)";

std::atomic<bool> g_Stop{false};

void OnSignal(int) { g_Stop = true; }

// Lines to standard output with their level.
class ConsoleLogger : public ILogger {
public:
    void Log(const std::string& msg) override { Write("info", msg); }
    void LogWarning(const std::string& msg) override { Write("warning", msg); }
    void LogError(const std::string& msg) override { Write("error", msg); }

private:
    void Write(const char* level, const std::string& msg)
    {
        std::lock_guard guard(m_Lock);
        std::cout << "[" << level << "] " << msg << std::endl;
    }
    std::mutex m_Lock;
};

} // namespace

int main(int argc, char** argv)
{
    const Stagehand::Apps::CommandLine commandLine("stagehand-room");
    Stagehand::Room::RoomSettings settings;
    int port = 7777;
    std::string bindHost = "0.0.0.0";
    double seconds = 0;
    std::string appKey = "stagehand-room";
    if (const char* fromEnvironment = std::getenv("STAGEHAND_ROOM_KEY"))
        settings.ConnectionKey = fromEnvironment;

    commandLine.ForEachOption(argc, argv, Usage, [&](const std::string& flag, const std::string& value) {
        if (flag == "--key")
            settings.ConnectionKey = value;
        else if (flag == "--port")
            port = static_cast<int>(commandLine.Number(flag, value, 0, 65535));
        else if (flag == "--bind")
            bindHost = value;
        else if (flag == "--room-size")
            settings.RoomSize = static_cast<int>(commandLine.Number(flag, value, 1, 4095));
        else if (flag == "--heartbeat-secs")
            settings.HeartbeatSecs = commandLine.Number(flag, value, 0.001, 86400);
        else if (flag == "--seconds")
            seconds = commandLine.Number(flag, value, 0, 1e9);
        else if (flag == "--app-key")
            appKey = value;
        else
            return false;
        return true;
    });
    if (settings.ConnectionKey.empty())
        commandLine.Fail("a connection key is needed: --key KEY or STAGEHAND_ROOM_KEY");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    using Synchronize::Game::Lockstep::Service::Core::BaseApplication;
    BaseApplication::Logger = std::make_shared<ConsoleLogger>();
    auto logger = BaseApplication::Logger.load();
    auto service = BaseApplication::Create<Stagehand::Room::RoomService>(appKey, settings);
    if (!service->StartServer(port, bindHost))
        return 1;
    logger->Log("Listening on " + bindHost + ":" + std::to_string(service->GetNetManager()->LocalPort()) + ".");

    auto started = std::chrono::steady_clock::now();
    while (!g_Stop) {
        if (seconds > 0 && std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(seconds))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    service->ShutDown();
    service->Dispose();
    logger->Log("Relayed " + std::to_string(service->RelayedFrames()) + " key frames in " +
                std::to_string(service->RelayedCopies()) + " copies; rejected " +
                std::to_string(service->RejectedRequests()) + " connection requests.");
    return 0;
}
