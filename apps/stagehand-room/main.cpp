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

// Runs one RoomService from the command line until a signal or the time limit ends it. Options are
// parsed into RoomSettings, times given in seconds are converted to the milliseconds of the
// network settings, and the logger is installed before the service is created. The main thread
// then just waits on g_Stop and the clock. Afterwards the order matters: shut down, write the
// held-back warnings, dispose, and print the totals.
std::atomic<bool> g_Stop{false};

// Only sets a flag, because a signal handler may interrupt code that holds a lock; logging or
// shutting down from here could deadlock. The wait loop in main does the rest.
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
        // The main thread and the service's poll thread can both log, and the lock keeps each line
        // whole. std::endl flushes, so lines show up at once even when the output is a pipe.
        std::lock_guard guard(m_Lock);
        std::cout << "[" << level << "] " << msg << std::endl;
    }
    std::mutex m_Lock;
};

} // namespace

int main(int argc, char** argv)
{
    using Stagehand::Apps::AddNumber;
    using Stagehand::Apps::AddWholeNumber;
    Stagehand::Room::RoomSettings settings;
    int port = 7777;
    std::string bindHost = "0.0.0.0";
    double seconds = 0;
    // Takes the default from the network settings, so the help text shows the real one; 2500 ms
    // would appear as 2.5.
    double keyWaitSecs = settings.Network.HandshakeTimeoutMs / 1000.0;
    // the heartbeat limit drops silent peers; the link's own time-out only backs it up, so it is
    // patient enough that heavy loss does not end a live peer's connection
    double linkTimeoutSecs = 30;
    std::string appKey = "stagehand-room";

    CLI::App app("A sample room service on the lockstep framework. Peers must present KEY when they connect;\n"
                 "others are rejected. Peers are seated in rooms as they connect, and every RS_SyncClientKeyframes\n"
                 "a peer sends is relayed to each peer of its room (the sender too) as RS_SyncKeyframes. Peers whose\n"
                 "heartbeats stop are disconnected. Connections that have not shown their key yet are capped; at a\n"
                 "cap the oldest of them gives way, and peers that were let in never do.",
                 "stagehand-room");
    // The environment variable is used when --key is not on the command line, which keeps the key
    // out of the process list.
    app.add_option("--key", settings.ConnectionKey, "the connection key")->envname("STAGEHAND_ROOM_KEY");
    AddWholeNumber(app, "--port", port, "UDP port to listen on (0 picks a free one)", 0, 65535)->capture_default_str();
    app.add_option("--bind", bindHost, "address to listen on")->capture_default_str();
    AddWholeNumber(app, "--room-size", settings.RoomSize, "peers per room", 1, 4095)->capture_default_str();
    AddNumber(app, "--heartbeat-secs", settings.HeartbeatSecs, "silence after which a peer is dropped", 0.001, 86400)
        ->capture_default_str();
    AddWholeNumber(app, "--max-pending", settings.Network.MaxPendingPeers,
                   "connections without their key yet, from everywhere", std::size_t{1}, std::size_t{4095})
        ->capture_default_str();
    AddWholeNumber(app, "--max-pending-per-address", settings.Network.MaxPendingPeersPerAddress,
                   "connections without their key yet, from one address", std::size_t{1}, std::size_t{4095})
        ->capture_default_str();
    AddNumber(app, "--key-wait-secs", keyWaitSecs, "a connection that shows no key within this is dropped", 0.05, 60)
        ->capture_default_str();
    AddNumber(app, "--link-timeout-secs", linkTimeoutSecs,
              "a peer whose packets go unacknowledged this long is dropped", 1, 3600)
        ->capture_default_str();
    // 0 is allowed and means no limit, the same as leaving the option out.
    AddNumber(app, "--seconds", seconds, "stop after T seconds (default: run until interrupted)", 0, 1e9);
    app.add_option("--app-key", appKey, "the application key written in the start-up line")->capture_default_str();
    app.footer("exit codes: 0 stopped (interrupted, or after --seconds), 1 the service could not start (why, on\n"
               "            standard error), 2 bad arguments");
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
    // Tested after parsing so that both sources count; an empty text given as the key is refused
    // as well.
    if (settings.ConnectionKey.empty())
        return Stagehand::Apps::BadArguments(app, "a connection key is needed: --key KEY or STAGEHAND_ROOM_KEY");
    // The cast drops fractions of a millisecond. The option's range gives 50 to 60000 ms, so
    // neither zero nor an overflow can result.
    settings.Network.HandshakeTimeoutMs = static_cast<int>(keyWaitSecs * 1000.0);
    // Minimum and maximum get the same value, which leaves no spread between them: the default of
    // 30 s sets both to 30000 ms. The upper limit of 3600 s gives 3600000, well within an int.
    settings.Network.PeerTimeoutMinimumMs = settings.Network.PeerTimeoutMaximumMs = static_cast<int>(linkTimeoutSecs *
                                                                                                     1000.0);

    // Installed before the service starts, so a signal during start-up is remembered and the loop
    // below ends at once with an orderly shutdown.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    using Synchronize::Game::Lockstep::Service::Core::BaseApplication;
    // The logger is shared through a static member and must be in place before Create and
    // StartServer, or lines logged during start-up would have nowhere to go.
    BaseApplication::Logger = std::make_shared<ConsoleLogger>();
    // This copy keeps the logger usable for the lines written after the service is disposed.
    auto logger = BaseApplication::Logger.load();
    auto service = BaseApplication::Create<Stagehand::Room::RoomService>(appKey, settings);
    if (!service->StartServer(port, bindHost)) {
        // The manager can be null, hence the fallback text in the message.
        auto network = service->GetNetManager();
        std::cerr << "stagehand-room: cannot listen on " << bindHost << ":" << port << ": "
                  << (network ? network->LastError() : std::string("the service is shut down")) << "\n";
        return 1;
    }
    // Reports the port in use rather than the one asked for, since port 0 leaves the choice to the
    // system.
    logger->Log("Listening on " + bindHost + ":" + std::to_string(service->GetNetManager()->LocalPort()) + ".");

    // A steady clock keeps --seconds right when the system time is changed during the run.
    auto started = std::chrono::steady_clock::now();
    while (!g_Stop) {
        if (seconds > 0 && std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(seconds)) break;
        // Bounds the delay in noticing a stop to about 50 ms: with --seconds 2 the loop ends
        // between 2 and roughly 2.05 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Must come before WriteHeldBack: until the shutdown the repeat filter belongs to the poll
    // thread, and it has no lock of its own in RoomService.
    service->ShutDown();
    service->WriteHeldBack(*logger);
    service->Dispose();
    // Read after the shutdown, so the totals are final; `service` still holds the object although
    // it has been disposed.
    logger->Log("Relayed " + std::to_string(service->RelayedFrames()) + " key frames in " +
                std::to_string(service->RelayedCopies()) + " copies; rejected " +
                std::to_string(service->RejectedRequests()) + " connection requests.");
    return 0;
}
