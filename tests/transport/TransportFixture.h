// A server and a client transport on loopback with listeners that record what they hear, and a
// bounded pump that polls both until a condition holds.
#pragma once

#include "platform/transport/ReliableUdpTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace TransportTest {

using namespace Engine::Transport;

// Keeps events as one ordered list of short texts, with the payloads in a list per kind.
// Unconnected datagrams, delivery notes and latency updates stay out of events, so their timing
// cannot disturb a test that compares that list as a whole. Nothing is cleared between
// connections.
struct Recorder : ITransportListener {
    std::vector<std::string> events;
    std::vector<PeerPtr> connected;
    std::vector<std::pair<PeerPtr, DisconnectInfo>> disconnected;
    std::vector<std::vector<std::uint8_t>> received;
    std::vector<std::pair<EndPoint, std::vector<std::uint8_t>>> unconnected;
    std::vector<std::any> delivered;
    std::vector<int> latencies;
    std::function<void(ConnectionRequest&)> judge; // empty: leave the request undecided
    std::function<void()> onReceive;

    void OnPeerConnected(const PeerPtr& peer) override
    {
        events.push_back("connected");
        connected.push_back(peer);
    }
    void OnPeerDisconnected(const PeerPtr& peer, const DisconnectInfo& info) override
    {
        events.push_back(std::string("disconnected:") + ToString(info.Reason));
        disconnected.emplace_back(peer, info);
    }
    void OnNetworkError(const EndPoint&, int) override { events.push_back("error"); }
    void OnNetworkReceive(const PeerPtr&, PacketReader& reader, std::uint8_t channel, DeliveryMethod method) override
    {
        // Channel and method are written as numbers, so a packet on channel 0 with method value 2
        // reads "receive:0:2".
        events.push_back("receive:" + std::to_string(channel) + ":" + std::to_string(static_cast<int>(method)));
        // The bytes are stored before onReceive runs, so a callback that throws still leaves its
        // packet on record.
        received.push_back(reader.GetRemainingBytes());
        if (onReceive) onReceive();
    }
    void OnNetworkReceiveUnconnected(const EndPoint& remote, PacketReader& reader, UnconnectedMessageType) override
    {
        unconnected.emplace_back(remote, reader.GetRemainingBytes());
    }
    void OnNetworkLatencyUpdate(const PeerPtr&, int latency) override { latencies.push_back(latency); }
    void OnConnectionRequest(ConnectionRequest& request) override
    {
        events.push_back("request");
        // Calling an empty std::function would throw, so the check is what makes "no decision" a
        // case a test can choose.
        if (judge) judge(request);
    }
    void OnMessageDelivered(const PeerPtr&, const std::any& userData) override { delivered.push_back(userData); }
};

// Polls one client until done() holds or the time-out passes; it looks once more at the end.
inline bool PumpClientUntil(ReliableUdpClient& client, const std::function<bool()>& done,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        client.PollEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The sleep may run past the deadline, so one last poll picks up what arrived meanwhile before
    // the result is given.
    client.PollEvents();
    return done();
}

class TransportFixture : public ::testing::Test {
protected:
    Recorder serverEvents, clientEvents;
    // Declared after the recorders, so both transports are destroyed before the listeners they
    // report to.
    ReliableUdpServer server{serverEvents};
    ReliableUdpClient client{clientEvents};

    void SetUp() override
    {
        // Port 0 lets the system pick a free one, which tests read back through LocalPort. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(server.Start(0, "127.0.0.1")) << server.LastError();
        ASSERT_TRUE(client.Start());
        serverEvents.judge = [](ConnectionRequest& request) {
            if (request.DataEquals("key")) request.Accept();
            else request.Reject();
        };
    }

    // Polls both sides until done() holds or five seconds pass; false on time-out.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // A steady clock, so a change of the system time can neither cut the wait short nor
        // stretch it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            server.PollEvents();
            client.PollEvents();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Takes the characters without a closing zero: "key" becomes 3 bytes.
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    // Connects the client with key and waits for both sides to see it.
    PeerPtr ConnectClient(const std::string& key = "key")
    {
        // Connect returns its peer before the link is up; the handshake moves on only while both
        // sides are polled.
        PeerPtr peer = client.Connect("127.0.0.1", server.LocalPort(), Bytes(key));
        EXPECT_TRUE(peer);
        // Waits for non-empty lists, which proves only a test's first connection; for further
        // ones, wait on a count. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(PumpUntil([&] { return !clientEvents.connected.empty() && !serverEvents.connected.empty(); }));
        return peer;
    }
};

} // namespace TransportTest
