// One remote end of a reliable-UDP transport. Peers are shared handles: holding one after its
// connection ended is safe, sends then simply report false.
#pragma once

#include "platform/transport/TransportTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Transport {

class TransportCore;

enum class PeerState : std::uint8_t {
    Connecting = 0, // handshake not finished (client side) or request not yet accepted (server side)
    Connected = 1,
    Disconnected = 2,
};

class Peer {
public:
    Peer(std::int32_t id, EndPoint endPoint, std::weak_ptr<TransportCore> core)
        : Id(id), m_EndPoint(std::move(endPoint)), m_Core(std::move(core))
    {
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Unique within its transport instance, never reused.
    const std::int32_t Id;

    // Where the peer is.
    const EndPoint& RemoteEndPoint() const { return m_EndPoint; }
    // Connecting, connected or disconnected.
    PeerState State() const { return m_State.load(); }
    // Last measured round trip in milliseconds.
    int RoundTripMs() const { return m_RoundTripMs.load(); }
    // Sends bytes on a channel; false when the peer is not connected or the transport is gone.
    bool Send(const std::uint8_t* data, std::size_t size, std::uint8_t channel, DeliveryMethod method);
    // Sends bytes on a channel; false when the peer is not connected or the transport is gone.
    bool Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel, DeliveryMethod method)
    {
        return Send(bytes.data(), bytes.size(), channel, method);
    }

private:
    friend class TransportCore;
    friend class ReliableUdpTransport;
    EndPoint m_EndPoint;
    std::weak_ptr<TransportCore> m_Core;
    std::atomic<PeerState> m_State{PeerState::Connecting};
    std::atomic<int> m_RoundTripMs{0};
    void* m_Link = nullptr;                  // the ENet peer while the connection lives (guarded by the core's lock)
    std::vector<std::uint8_t> m_ConnectData; // what a client presents when it connects
    bool m_Outgoing = false;                 // this side asked for the connection
    std::int64_t m_PendingSinceMs = 0;       // server side: when the connection came up, unaccepted
    bool m_RequestJudged = false;            // server side: its request went to the listener, so the
                                             // handshake time-out no longer applies
};

using PeerPtr = std::shared_ptr<Peer>;

} // namespace Engine::Transport
