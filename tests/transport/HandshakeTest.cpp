// A peer that skips the handshake (a bare ENet client) gets nothing in and nothing out, and is
// dropped once the handshake time-out passes; keyless connections past the caps give way to
// newer ones, oldest first, and never to peers that were let in.
#include "KeylessHost.h"
#include "TransportFixture.h"

#include <enet/enet.h>

#include <algorithm>

using namespace TransportTest;

TEST(Handshake, APeerThatNeverPresentsAKeyIsNeverLetIn)
{
    Recorder serverEvents;
    TransportSettings settings;
    settings.HandshakeTimeoutMs = 300;
    ReliableUdpServer server(serverEvents, settings);
    ASSERT_TRUE(server.Start(0, "127.0.0.1"));
    serverEvents.judge = [](ConnectionRequest& request) { request.Accept(); };

    ENetHost* bare = enet_host_create(nullptr, 1, ReliableUdpTransport::UserChannels + 1, 0, 0);
    ASSERT_NE(bare, nullptr);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.LocalPort();
    ENetPeer* link = enet_host_connect(bare, &address, ReliableUdpTransport::UserChannels + 1, 0);
    ASSERT_NE(link, nullptr);

    bool up = false, down = false, heard = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!down && std::chrono::steady_clock::now() < deadline) {
        server.PollEvents();
        if (!up) server.SendToAll({9, 9}, 0, DeliveryMethod::ReliableInOrder);
        ENetEvent event;
        while (enet_host_service(bare, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                up = true;
                // straight to data, no key
                enet_peer_send(link, 0, enet_packet_create("hi", 2, ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                heard = true;
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                down = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(down); // dropped after the handshake time-out
    EXPECT_FALSE(heard);
    EXPECT_TRUE(serverEvents.events.empty()); // no request, no connection, no packet
    EXPECT_EQ(server.ConnectedPeersCount(), 0u);
    enet_host_destroy(bare);
}

TEST(Handshake, KeylessConnectionsPastTheCapsGiveWayOldestFirst)
{
    Recorder serverEvents, clientEvents;
    TransportSettings settings;
    settings.HandshakeTimeoutMs = 60000; // only the caps drop anyone here
    settings.MaxPendingPeers = 3;
    settings.MaxPendingPeersPerAddress = 2;
    ReliableUdpServer server(serverEvents, settings);
    ASSERT_TRUE(server.Start(0, "127.0.0.1"));
    serverEvents.judge = [](ConnectionRequest& request) { request.Accept(); };
    ReliableUdpClient client(clientEvents);
    ASSERT_TRUE(client.Start());
    KeylessHost a("127.0.0.2", 16), b("127.0.0.3", 16);
    ASSERT_TRUE(a.Ok() && b.Ok());

    std::size_t mostPending = 0;
    auto pump = [&](const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            server.PollEvents();
            client.PollEvents();
            a.Service();
            b.Service();
            mostPending = std::max(mostPending, server.PendingPeersCount());
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    using Link = KeylessHost::Link;
    auto up = [](KeylessHost& host, ENetPeer* link) { return host.StateOf(link) == Link::Up; };
    auto dropped = [](KeylessHost& host, ENetPeer* link) { return host.StateOf(link) == Link::Dropped; };

    ENetPeer* a1 = a.Open(server.LocalPort());
    ASSERT_TRUE(pump([&] { return up(a, a1) && server.PendingPeersCount() == 1; }));
    ENetPeer* a2 = a.Open(server.LocalPort());
    ASSERT_TRUE(pump([&] { return up(a, a2) && server.PendingPeersCount() == 2; }));
    // the address is at its cap: its own oldest gives way
    ENetPeer* a3 = a.Open(server.LocalPort());
    ASSERT_TRUE(pump([&] { return dropped(a, a1); }));
    EXPECT_TRUE(up(a, a2) && up(a, a3));
    ENetPeer* b1 = b.Open(server.LocalPort());
    ASSERT_TRUE(pump([&] { return up(b, b1) && server.PendingPeersCount() == 3; }));
    // the overall cap: the oldest of all gives way, from whichever address
    ENetPeer* b2 = b.Open(server.LocalPort());
    ASSERT_TRUE(pump([&] { return dropped(a, a2); }));
    EXPECT_TRUE(up(a, a3) && up(b, b1));

    // a peer with its key gets in past the full caps, and the keyless ones that keep coming
    // never push it out
    client.Connect("127.0.0.1", server.LocalPort(), {'k'});
    ASSERT_TRUE(pump([&] { return clientEvents.connected.size() == 1; }));
    for (int more = 0; more < 6; ++more) {
        ENetPeer* link = b.Open(server.LocalPort());
        ASSERT_TRUE(pump([&] { return up(b, link) || dropped(b, link); }));
    }
    pump([] { return false; }, std::chrono::milliseconds(300)); // let the last drops land
    EXPECT_TRUE(dropped(a, a3));
    EXPECT_TRUE(dropped(b, b1) && dropped(b, b2));
    EXPECT_TRUE(clientEvents.disconnected.empty());
    EXPECT_EQ(server.ConnectedPeersCount(), 1u);
    EXPECT_EQ(mostPending, 3u);
    EXPECT_LE(server.PendingPeersCount(), 2u); // b's newest two
    EXPECT_EQ(serverEvents.connected.size(), 1u);
    EXPECT_EQ(a.Received() + b.Received(), 0u);
}
