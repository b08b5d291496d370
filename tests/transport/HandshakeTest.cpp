// A peer that skips the handshake (a bare ENet client) gets nothing in and nothing out, and is
// dropped once the handshake time-out passes.
#include "TransportFixture.h"

#include <enet/enet.h>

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
        if (!up)
            server.SendToAll({9, 9}, 0, DeliveryMethod::ReliableInOrder);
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
