// The reliable-UDP transport over ENet: one host that listens for peers (server) or connects to
// servers (client), or both. PollEvents runs the listener's callbacks on the calling thread; all
// other operations may be called from any thread. Connection requests carry the bytes the client
// presented and are let in only when the listener accepts them. Unconnected datagrams share the
// host's socket.
#pragma once

#include "platform/transport/ITransportListener.h"
#include "platform/transport/Peer.h"
#include "platform/transport/TransportTypes.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Transport {

class TransportCore;

struct TransportSettings {
    std::size_t MaxPeers = 4095; // ENet's ceiling
    // a connection that has not shown its key within this is dropped; a client presents it as
    // soon as the connection is up and sends it again about 0.9 s and 2.6 s later when it is
    // lost, so this lets a key through two losses
    int HandshakeTimeoutMs = 3000;
    // connections that have not shown their key yet, overall and from one address; a new one at
    // a cap drops the oldest pending one (from that address first). Peers let in never count.
    std::size_t MaxPendingPeers = 512;
    std::size_t MaxPendingPeersPerAddress = 64;
    // ENet's packet throttle: when round trips grow it drops unreliable packets before they are
    // sent and narrows the reliable window. Off, the throttle of each connection stays open, so
    // that small unreliable packets that must get through (heartbeats) are lost only on the
    // way; ENet tells the other end of the connection to do the same.
    bool PacketThrottle = true;
    // ENet gives up on a connection when a reliable packet has gone unacknowledged while its
    // resend wait doubled to 32 times the first one and at least PeerTimeoutMinimumMs passed,
    // and after PeerTimeoutMaximumMs in any case (ENet's defaults below). Under heavy loss both
    // ways a live peer meets the first rule now and then (eight lost tries in a row: at 20 %
    // each way about 3 packets in 10 000). A host that watches its peers by heartbeat may wait
    // longer.
    int PeerTimeoutMinimumMs = 5000;
    int PeerTimeoutMaximumMs = 30000;
    int LatencyUpdateIntervalMs = 1000;
    int MaxEventsPerPoll = 100000; // bounds one pass under a flood
    // socket buffers: a server that sleeps between passes must hold a burst from every peer
    // (the system caps the size at its own limit)
    int SocketBufferBytes = 4 * 1024 * 1024;
};

class ReliableUdpTransport {
public:
    // Channels 0 .. UserChannels-1 carry the caller's packets.
    static constexpr std::uint8_t UserChannels = 4;

    explicit ReliableUdpTransport(ITransportListener& listener, TransportSettings settings = {});
    ~ReliableUdpTransport();
    ReliableUdpTransport(const ReliableUdpTransport&) = delete;
    ReliableUdpTransport& operator=(const ReliableUdpTransport&) = delete;

    // Opens the host on bindHost:port (port 0 picks a free one). False, with LastError set,
    // when the port is taken or the address is bad.
    bool Start(std::uint16_t port, const std::string& bindHost = "0.0.0.0");
    // True between a successful Start and Stop.
    bool IsRunning() const;
    // The bound port (0 when not running).
    std::uint16_t LocalPort() const;
    // Why the last Start failed.
    std::string LastError() const;

    // Connects to a server, presenting data (its connection key). The peer is reported through
    // OnPeerConnected once the server accepted, or OnPeerDisconnected when it did not. Null when
    // not running or the host does not resolve.
    PeerPtr Connect(const std::string& host, std::uint16_t port, const std::vector<std::uint8_t>& data);

    // Runs every pending event through the listener on this thread. An error raised by the
    // listener does not lose the pass's other events: the first one is raised again at the end.
    void PollEvents();

    // Sends to one peer; false when it is not connected.
    bool Send(const PeerPtr& peer, const std::uint8_t* data, std::size_t size, std::uint8_t channel,
              DeliveryMethod method);
    // Sends reliably and reports OnMessageDelivered with userData once the peer acknowledged.
    bool SendWithDeliveryEvent(const PeerPtr& peer, const std::vector<std::uint8_t>& bytes, std::uint8_t channel,
                               std::any userData);
    // Sends to every connected (accepted) peer.
    void SendToAll(const std::uint8_t* data, std::size_t size, std::uint8_t channel, DeliveryMethod method);
    // Sends to every connected peer.
    void SendToAll(const std::vector<std::uint8_t>& bytes, std::uint8_t channel, DeliveryMethod method)
    {
        SendToAll(bytes.data(), bytes.size(), channel, method);
    }
    // Sends one datagram outside any connection; false when not running or the host does not resolve.
    bool SendUnconnectedMessage(const std::vector<std::uint8_t>& bytes, const EndPoint& target);
    // Pushes queued packets out now instead of at the next poll.
    void Flush();

    // The peer with that id, connected or connecting; null when unknown.
    PeerPtr GetPeerById(std::int32_t id) const;
    // The connected peers.
    std::vector<PeerPtr> ConnectedPeers() const;
    // Number of connected peers.
    std::size_t ConnectedPeersCount() const;
    // Number of incoming connections that have not shown their key yet.
    std::size_t PendingPeersCount() const;

    // Closes a connection politely; the peer is reported disconnected when it is done.
    void DisconnectPeer(const PeerPtr& peer);
    // Drops a connection at once; it is reported disconnected (LocalClose) at the next poll.
    void DisconnectPeerForce(const PeerPtr& peer);
    // Drops every connection at once; each is reported at the next poll.
    void DisconnectAll();
    // Drops every connection and closes the host; nothing is reported afterwards.
    void Stop();

private:
    std::shared_ptr<TransportCore> m_Core;
    ITransportListener& m_Listener;
};

// The server side: a transport that listens on a port.
class ReliableUdpServer : public ReliableUdpTransport {
public:
    using ReliableUdpTransport::ReliableUdpTransport;
};

// The client side: a transport on a free local port that connects to servers.
class ReliableUdpClient : public ReliableUdpTransport {
public:
    using ReliableUdpTransport::ReliableUdpTransport;
    // Opens the host on a free local port.
    bool Start() { return ReliableUdpTransport::Start(0); }
};

} // namespace Engine::Transport
