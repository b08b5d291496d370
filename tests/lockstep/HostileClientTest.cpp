// The room service under a hostile client: one host holds as many keyless connections as it can
// and re-opens each one the service drops, while real players connect and stay connected; the
// service's memory stays flat meanwhile. The run is bounded by the test's own clock.
#include "RoomProcess.h"
#include "transport/KeylessHost.h"
#include "transport/TransportFixture.h"

#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace TransportTest;
using LockstepTest::RoomProcess;
using Net::PtMessagePackage;
using Net::ServiceImpl::RequestMessageId;

namespace {

// Resident memory of a process in kilobytes (0 when it cannot be read).
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

} // namespace

TEST(HostileClient, KeylessConnectionsHeldAtTheCapLockNoPlayerOut)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    RoomProcess room({"--key", "k", "--heartbeat-secs", "3"});
    std::string listening = room.WaitForLine("[info] Listening on 127.0.0.1:");
    ASSERT_NE(listening, "");
    auto port = static_cast<std::uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));

    KeylessHost hostile("127.0.0.2", 4095); // a loopback address of its own: the caps count per address
    ASSERT_TRUE(hostile.Ok());
    Recorder players;
    ReliableUdpClient client(players);
    ASSERT_TRUE(client.Start());
    const int playerCount = 10;
    const auto heartbeat = PtMessagePackage::Write(
        PtMessagePackage::Build(RequestMessageId::RS_HeartBeat, std::vector<std::uint8_t>{}));

    const auto start = Clock::now();
    const auto playersJoin = start + 1s, settled = start + 2s, end = start + 5s;
    bool joined = false;
    long memoryAtStart = 0, memoryAtEnd = 0, memoryPeak = 0;
    auto nextHeartbeat = start;
    while (Clock::now() < end) {
        hostile.Service();
        while (hostile.Live() < 4095 && hostile.Open(port) != nullptr) {}
        client.PollEvents();
        auto now = Clock::now();
        if (!joined && now >= playersJoin) {
            joined = true;
            for (int i = 0; i < playerCount; ++i) client.Connect("127.0.0.1", port, {'k'});
        }
        if (now >= nextHeartbeat) {
            for (const auto& peer : players.connected) peer->Send(heartbeat, 1, DeliveryMethod::ReliableInOrder);
            nextHeartbeat = now + 500ms;
        }
        if (now >= settled) {
            long memory = ResidentKilobytes(room.Pid());
            memoryAtStart = memoryAtStart == 0 ? memory : memoryAtStart;
            memoryAtEnd = memory;
            memoryPeak = std::max(memoryPeak, memory);
        }
        std::this_thread::sleep_for(1ms);
    }

    EXPECT_EQ(players.connected.size(), static_cast<std::size_t>(playerCount));
    EXPECT_TRUE(players.disconnected.empty());
    EXPECT_GT(hostile.Drops(), 1000u); // the flood did run into the caps, over and over
    EXPECT_EQ(hostile.Received(), 0u);
    std::cout << "room memory from 2 s to 5 s: " << memoryAtStart << " kB to " << memoryAtEnd << " kB (peak "
              << memoryPeak << " kB); " << hostile.Drops() << " keyless connections dropped\n";
    EXPECT_GT(memoryAtStart, 0);
    EXPECT_LT(memoryPeak - memoryAtStart, 4 * 1024);
    EXPECT_EQ(room.Stop(), 0);
}
