// A hostile client for tests: a bare ENet host on a chosen loopback address that opens
// connections to a server and never presents a key. It remembers which of its connections came
// up and which the server dropped, with the code the server gave.
#pragma once

#include "platform/transport/ReliableUdpTransport.h"

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace TransportTest {

class KeylessHost {
public:
    enum class Link { Opening, Up, Dropped };

    // A host with room for `slots` connections, bound to bindAddress on a free port.
    KeylessHost(const std::string& bindAddress, std::size_t slots)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, bindAddress.c_str());
        address.port = 0;
        m_Host = enet_host_create(&address, slots, Engine::Transport::ReliableUdpTransport::UserChannels + 1, 0, 0);
    }
    ~KeylessHost()
    {
        if (m_Host != nullptr) enet_host_destroy(m_Host);
    }
    KeylessHost(const KeylessHost&) = delete;
    KeylessHost& operator=(const KeylessHost&) = delete;

    bool Ok() const { return m_Host != nullptr; }

    // Starts one more connection to 127.0.0.1:port; null when every slot is in use.
    ENetPeer* Open(std::uint16_t port)
    {
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        ENetPeer* link = enet_host_connect(m_Host, &server, Engine::Transport::ReliableUdpTransport::UserChannels + 1,
                                           0);
        if (link != nullptr) m_Links[link] = Link::Opening;
        return link;
    }

    // Takes in what arrived without waiting: connections that came up and that were dropped.
    void Service()
    {
        ENetEvent event;
        while (enet_host_service(m_Host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                m_Links[event.peer] = Link::Up;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                m_Links[event.peer] = Link::Dropped;
                m_LastCode[event.peer] = event.data;
                ++m_Drops;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                ++m_Received;
                enet_packet_destroy(event.packet);
            }
        }
    }

    Link StateOf(ENetPeer* link) const
    {
        auto found = m_Links.find(link);
        return found == m_Links.end() ? Link::Dropped : found->second;
    }
    // The code the server gave when it dropped this connection.
    enet_uint32 DropCode(ENetPeer* link) const
    {
        auto found = m_LastCode.find(link);
        return found == m_LastCode.end() ? ~0u : found->second;
    }
    // How many connections are being opened or are up.
    std::size_t Live() const
    {
        std::size_t live = 0;
        for (const auto& [link, state] : m_Links) live += state != Link::Dropped ? 1 : 0;
        return live;
    }
    std::uint64_t Drops() const { return m_Drops; }
    std::uint64_t Received() const { return m_Received; }

private:
    ENetHost* m_Host = nullptr;
    std::map<ENetPeer*, Link> m_Links; // ENet reuses a slot once its connection is gone
    std::map<ENetPeer*, enet_uint32> m_LastCode;
    std::uint64_t m_Drops = 0;
    std::uint64_t m_Received = 0;
};

} // namespace TransportTest
