// The heartbeat module against a real service: silent peers are dropped within the limit plus
// one checker period, peers that leave or never beat are left alone.
#include "LockstepFixture.h"

#include "lockstep/HeartbeatModule.h"

#include <map>

using namespace LockstepTest;
using Modules::BaseModule;
using Modules::HeartbeatModule;
using Clock = std::chrono::steady_clock;

namespace {

class Heartbeat : public LockstepFixture {
protected:
    std::shared_ptr<HeartbeatModule> module;

    // the service starts in StartModule, once the module is on the buses
    void SetUp() override { MakeService(); }

    void StartModule(double limitSecs)
    {
        module = std::make_shared<HeartbeatModule>(service.get(), limitSecs);
        BaseModule::AddModule(module);
        StartService();
    }
    void TearDown() override
    {
        LockstepFixture::TearDown(); // Dispose removes the module too
        module.reset();
    }
    // Seconds from a time point until the client saw the peer dropped, or -1.
    double DroppedAfter(const PeerPtr& peer, Clock::time_point since)
    {
        if (!PumpUntil([&] { return peer->State() == PeerState::Disconnected; }, std::chrono::seconds(6))) return -1;
        return std::chrono::duration<double>(Clock::now() - since).count();
    }
};

} // namespace

TEST_F(Heartbeat, SilentPeersAreDroppedBetweenTheLimitAndAboutHalfASecondMore)
{
    StartModule(3.0);
    PeerPtr a = ConnectPeer();
    PeerPtr b = ConnectPeer();
    ASSERT_TRUE(SendEnvelope(a, RequestMessageId::RS_HeartBeat));
    ASSERT_TRUE(SendEnvelope(b, RequestMessageId::RS_HeartBeat));
    client.Flush();
    // the sends leave before the service can stamp them, so the service's silence is shorter
    Clock::time_point lastBeat = Clock::now();
    ASSERT_TRUE(PumpUntil([&] { return module->TrackedPeerCount() == 2; }));

    double droppedA = DroppedAfter(a, lastBeat);
    double droppedB = DroppedAfter(b, lastBeat);
    EXPECT_GE(droppedA, 3.0);
    EXPECT_LE(droppedA, 3.9); // limit, one checker period, a poll period, and slack for a loaded machine
    EXPECT_GE(droppedB, 3.0);
    EXPECT_LE(droppedB, 3.9);
    EXPECT_EQ(clientEvents.disconnected.back().second.Reason, DisconnectReason::Kicked);
    // found in the same pass, they are queued from the table's last id to its first
    std::vector<std::string> removed;
    for (const auto& line : logger->Lines())
        if (line.rfind("Remove PeerId:", 0) == 0) removed.push_back(line);
    EXPECT_EQ(removed, (std::vector<std::string>{"Remove PeerId:2", "Remove PeerId:1"}));
    EXPECT_EQ(module->TrackedPeerCount(), 0u);
}

TEST_F(Heartbeat, PeersThatLeaveOrNeverBeatAreNotQueued)
{
    StartModule(1.0);
    PeerPtr silentFromStart = ConnectPeer(); // never sends a heartbeat
    PeerPtr leaving = ConnectPeer();
    PeerPtr dropped = ConnectPeer();
    ASSERT_TRUE(SendEnvelope(leaving, RequestMessageId::RS_HeartBeat));
    ASSERT_TRUE(SendEnvelope(dropped, RequestMessageId::RS_HeartBeat));
    ASSERT_TRUE(PumpUntil([&] { return module->TrackedPeerCount() == 2; }));
    client.DisconnectPeer(leaving);
    ASSERT_TRUE(PumpUntil([&] { return logger->Has("OnPeerDisconnectedEvent HeartbeatModule"); }));
    EXPECT_EQ(module->TrackedPeerCount(), 1u);

    ASSERT_TRUE(PumpUntil([&] { return dropped->State() == PeerState::Disconnected; }));
    // past the limit and a checker period more: the other two were never queued
    PumpUntil([] { return false; }, std::chrono::milliseconds(1200));
    auto lines = logger->Lines();
    std::vector<std::string> removed;
    for (const auto& line : lines)
        if (line.rfind("Remove PeerId:", 0) == 0) removed.push_back(line);
    ASSERT_EQ(removed.size(), 1u);
    auto atServer = service->GetNetManager()->ConnectedPeers();
    ASSERT_EQ(atServer.size(), 1u);
    EXPECT_NE(removed.front(), "Remove PeerId:" + std::to_string(atServer.front()->Id));
    EXPECT_EQ(silentFromStart->State(), PeerState::Connected);
    // the forced disconnect comes back as a disconnect event, logged once more
    EXPECT_EQ(logger->Count("OnPeerDisconnectedEvent HeartbeatModule"), 2u);
}
