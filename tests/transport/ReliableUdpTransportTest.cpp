// The reliable-UDP transport over real ENet sockets on loopback.
#include "TransportFixture.h"

#include "platform/transport/TransportEventSlots.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace TransportTest;

TEST_F(TransportFixture, AcceptedPeerExchangesPacketsBothWays)
{
    PeerPtr toServer = ConnectClient();
    // The two ends hold separate peer objects for one link: toServer belongs to the client,
    // atServer is the one the server handed to its listener.
    PeerPtr atServer = serverEvents.connected.front();
    EXPECT_EQ(toServer->State(), PeerState::Connected);
    EXPECT_EQ(server.ConnectedPeersCount(), 1u);
    EXPECT_EQ(server.GetPeerById(atServer->Id), atServer);
    EXPECT_EQ(atServer->RemoteEndPoint().Port, client.LocalPort());

    ASSERT_TRUE(toServer->Send(Bytes("hello"), 0, DeliveryMethod::ReliableInOrder));
    ASSERT_TRUE(PumpUntil([&] { return !serverEvents.received.empty(); }));
    EXPECT_EQ(serverEvents.received.front(), Bytes("hello"));
    // Recorder writes channel and numeric delivery method, so this also pins ReliableInOrder to
    // the value 2.
    EXPECT_EQ(serverEvents.events.back(), "receive:0:2");

    server.SendToAll(Bytes("all"), 0, DeliveryMethod::ReliableInOrder);
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.received.empty(); }));
    EXPECT_EQ(clientEvents.received.front(), Bytes("all"));
    // Channels count from 0, so UserChannels itself is the first number out of range and the send
    // is refused at once.
    EXPECT_FALSE(toServer->Send(Bytes("x"), ReliableUdpTransport::UserChannels, DeliveryMethod::ReliableInOrder));
}

TEST_F(TransportFixture, RequestsThatAreNotAcceptedAreTurnedAway)
{
    struct Case {
        const char* name;
        std::function<void(ConnectionRequest&)> judge;
        bool throws;
    };
    // The first case copies the judge that SetUp installed, which rejects "bad" because it is not
    // "key". The copy has to be taken here, before the loop overwrites serverEvents.judge.
    const std::vector<Case> cases = {
        {"wrong key", serverEvents.judge, false},
        {"no decision", nullptr, false},
        {"listener fails", [](ConnectionRequest&) { throw std::runtime_error("judge failed"); }, true},
    };
    // A client of its own for each case, kept open until the test ends: ENet checks no session
    // on a connection still being made, so a late disconnect for an earlier case must find
    // neither a reused slot nor a reused port.
    std::vector<std::unique_ptr<Recorder>> callers;
    // Declared after callers, so the clients are destroyed first, while the recorders they report
    // to still exist. The unique_ptrs keep each recorder at a fixed address when the vector grows.
    std::vector<std::unique_ptr<ReliableUdpClient>> clients;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serverEvents.judge = c.judge;
        serverEvents.events.clear();
        Recorder& caller = *callers.emplace_back(std::make_unique<Recorder>());
        ReliableUdpClient& fresh = *clients.emplace_back(std::make_unique<ReliableUdpClient>(caller));
        ASSERT_TRUE(fresh.Start());
        PeerPtr peer = fresh.Connect("127.0.0.1", server.LocalPort(), Bytes("bad"));
        bool threw = false;
        // PumpUntil does not fit here: it polls the fixture's client rather than this case's own,
        // and it would let the listener's exception end the test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (caller.disconnected.empty() && std::chrono::steady_clock::now() < deadline) {
            try {
                server.PollEvents();
            } catch (const std::runtime_error&) {
                // The judge's exception comes out of PollEvents. Catching it keeps the loop
                // polling until the refusal has reached the caller.
                threw = true;
            }
            fresh.PollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(caller.disconnected.size(), 1u);
        EXPECT_EQ(caller.disconnected.back().first, peer);
        EXPECT_EQ(caller.disconnected.back().second.Reason, DisconnectReason::Rejected);
        EXPECT_TRUE(caller.connected.empty());
        EXPECT_EQ(threw, c.throws);
        // A peer that was never accepted leaves a single trace at the server: its request, with
        // neither a connected nor a disconnected event after it.
        EXPECT_EQ(serverEvents.events, std::vector<std::string>{"request"});
        EXPECT_EQ(server.ConnectedPeersCount(), 0u);
        EXPECT_EQ(peer->State(), PeerState::Disconnected);
    }
}

TEST_F(TransportFixture, UnconnectedDatagramsTravelBothWays)
{
    ASSERT_TRUE(client.SendUnconnectedMessage({1, 2, 3}, EndPoint{"127.0.0.1", server.LocalPort()}));
    ASSERT_TRUE(PumpUntil([&] { return !serverEvents.unconnected.empty(); }));
    auto [from, bytes] = serverEvents.unconnected.front();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(from.Port, client.LocalPort());

    // Replies to the address the server saw the datagram come from. The empty payload must still
    // arrive as an event, which is why the wait looks at the list and the check after it at the
    // bytes.
    ASSERT_TRUE(server.SendUnconnectedMessage({}, from));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.unconnected.empty(); }));
    EXPECT_TRUE(clientEvents.unconnected.front().second.empty());
}

TEST_F(TransportFixture, ForcedDisconnectIsReportedOnTheNextPollOnBothSides)
{
    ConnectClient();
    PeerPtr atServer = serverEvents.connected.front();
    server.DisconnectPeerForce(atServer);
    // The peer is gone from the lookup and refuses sends right away, but the listener hears of it
    // only from the next PollEvents; the empty list below shows that nothing is reported from
    // inside the call.
    EXPECT_EQ(server.GetPeerById(atServer->Id), nullptr);
    EXPECT_FALSE(atServer->Send(Bytes("late"), 0, DeliveryMethod::ReliableInOrder));
    EXPECT_TRUE(serverEvents.disconnected.empty());
    server.PollEvents();
    ASSERT_EQ(serverEvents.disconnected.size(), 1u);
    EXPECT_EQ(serverEvents.disconnected.front().second.Reason, DisconnectReason::LocalClose);
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.disconnected.empty(); }));
    // One closure reads differently at each end: LocalClose where it was ordered, Kicked where it
    // was suffered.
    EXPECT_EQ(clientEvents.disconnected.front().second.Reason, DisconnectReason::Kicked);

    // all at once: two more peers, each reported on the next poll
    ConnectClient();
    ConnectClient();
    // ConnectClient is already satisfied by the first connection's entries in the recorders, so
    // the count is what shows that both new peers have arrived.
    ASSERT_TRUE(PumpUntil([&] { return server.ConnectedPeersCount() == 2; }));
    server.DisconnectAll();
    EXPECT_EQ(server.ConnectedPeersCount(), 0u);
    server.PollEvents();
    // The recorders keep adding up: one from the forced disconnect above plus two from
    // DisconnectAll makes 3.
    EXPECT_EQ(serverEvents.disconnected.size(), 3u);
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.disconnected.size() == 3; }));
}

TEST_F(TransportFixture, PoliteDisconnectReachesTheServerAsRemoteClose)
{
    PeerPtr toServer = ConnectClient();
    client.DisconnectPeer(toServer);
    ASSERT_TRUE(PumpUntil([&] { return !serverEvents.disconnected.empty(); }));
    EXPECT_EQ(serverEvents.disconnected.front().second.Reason, DisconnectReason::RemoteClose);
    EXPECT_EQ(server.ConnectedPeersCount(), 0u);
}

TEST_F(TransportFixture, DeliveryNotesAndLatencyUpdatesArrive)
{
    PeerPtr toServer = ConnectClient();
    // The std::any is handed back to the sender's own listener once the packet is delivered. It
    // must be read as the type it was stored with, since any_cast throws on another.
    ASSERT_TRUE(client.SendWithDeliveryEvent(toServer, Bytes("noted"), 0, std::any(42)));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.delivered.empty(); }));
    EXPECT_EQ(std::any_cast<int>(clientEvents.delivered.front()), 42);
    // one update per second and peer
    ASSERT_TRUE(PumpUntil([&] { return !serverEvents.latencies.empty(); }));
    // Zero is a valid latency, as a loopback round trip can take less than a millisecond.
    EXPECT_GE(serverEvents.latencies.front(), 0);
}

TEST_F(TransportFixture, ListenerErrorLosesNoOtherEventOfThePass)
{
    PeerPtr toServer = ConnectClient();
    int calls = 0;
    serverEvents.onReceive = [&] {
        // Recorder stores the packet before it calls onReceive, so "a" is recorded although its
        // callback throws; only the first call throws, so "b" passes normally.
        if (++calls == 1) throw std::runtime_error("listener failed");
    };
    toServer->Send(Bytes("a"), 0, DeliveryMethod::ReliableInOrder);
    toServer->Send(Bytes("b"), 0, DeliveryMethod::ReliableInOrder);
    // Sends both packets out before the server polls, so that they can be waiting together when
    // the first one's listener throws.
    client.Flush();
    int errors = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (serverEvents.received.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        try {
            server.PollEvents();
        } catch (const std::runtime_error&) {
            ++errors;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(serverEvents.received, (std::vector<std::vector<std::uint8_t>>{Bytes("a"), Bytes("b")}));
    // The error must surface exactly once: zero would mean it was swallowed, two that it was
    // raised again on a later pass.
    EXPECT_EQ(errors, 1);
}

TEST_F(TransportFixture, ARefusedDatagramCostsOnlyItselfNotThePass)
{
    ConnectClient();
    for (const char* text : {"a", "b", "c"}) server.SendToAll(Bytes(text), 0, DeliveryMethod::ReliableInOrder);
    server.Flush();
    // the system refuses any datagram to port 0, so every pass of the client meets a failed
    // send before it reads its socket, as it does behind a firewall that drops what it sends
    int passes = 0;
    // Bounded by passes as well as by the result, so a client that never gets past its failed
    // sends ends the test after 50 rounds instead of hanging it.
    while (clientEvents.received.size() < 3 && passes < 50) {
        ASSERT_TRUE(client.Connect("127.0.0.1", 0, Bytes("key")));
        client.PollEvents();
        ++passes;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(clientEvents.received, (std::vector<std::vector<std::uint8_t>>{Bytes("a"), Bytes("b"), Bytes("c")}));
    auto errors = std::count(clientEvents.events.begin(), clientEvents.events.end(), "error");
    EXPECT_GE(errors, 1);
    EXPECT_LE(errors, passes); // one report a pass, not one for each refused datagram
}

TEST_F(TransportFixture, StopEndsEverythingAndATakenPortFailsToStart)
{
    ConnectClient();
    Recorder other;
    ReliableUdpServer second(other);
    // The running server holds this port, so binding it again fails and leaves a text in
    // LastError.
    EXPECT_FALSE(second.Start(server.LocalPort(), "127.0.0.1"));
    EXPECT_NE(second.LastError(), "");
    // The .invalid ending is reserved and never resolves, so this fails on the address, not on the
    // port.
    EXPECT_FALSE(second.Start(0, "no-such-host.invalid"));

    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.ConnectedPeersCount(), 0u);
    server.PollEvents(); // a stopped transport polls nothing and does not fail
    EXPECT_FALSE(server.SendUnconnectedMessage({1}, EndPoint{"127.0.0.1", client.LocalPort()}));
}

TEST(TransportEventSlots, EmptySlotsDropEventsAndASlotMayClearAllWhileRunning)
{
    TransportEventSlots slots;
    EndPoint nowhere{"127.0.0.1", 1};
    slots.OnNetworkError(nowhere, 5); // empty: nothing happens
    int seen = 0;
    slots.NetworkErrorEvent = [&](const EndPoint&, int code) {
        seen = code;
        // Empties the very slot this handler is running from. The code is stored first, so seen
        // holds 7, and the later call with 9 finds no handler and changes nothing.
        slots.ClearAll();
    };
    slots.OnNetworkError(nowhere, 7);
    slots.OnNetworkError(nowhere, 9);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(slots.NetworkErrorEvent);
}
