// What a reliable-UDP transport reports. Every call happens inside PollEvents, on the thread
// that polls.
#pragma once

#include "platform/transport/ConnectionRequest.h"
#include "platform/transport/PacketReader.h"
#include "platform/transport/Peer.h"
#include "platform/transport/TransportTypes.h"

#include <any>
#include <cstdint>

namespace Engine::Transport {

class ITransportListener {
public:
    virtual ~ITransportListener() = default;
    // A peer finished connecting (server side: its request was accepted).
    virtual void OnPeerConnected(const PeerPtr& peer) = 0;
    // A connected peer left, or (client side) a connection attempt failed.
    virtual void OnPeerDisconnected(const PeerPtr& peer, const DisconnectInfo& info) = 0;
    // The socket reported an error (errno value); each kind once a pass. A refused send costs
    // only its datagram, like a loss, and the pass goes on.
    virtual void OnNetworkError(const EndPoint& endPoint, int socketError) = 0;
    // A packet from a connected peer.
    virtual void OnNetworkReceive(const PeerPtr& peer, PacketReader& reader, std::uint8_t channel,
                                  DeliveryMethod method) = 0;
    // A datagram outside any connection.
    virtual void OnNetworkReceiveUnconnected(const EndPoint& remote, PacketReader& reader,
                                             UnconnectedMessageType type) = 0;
    // A fresh round-trip measurement of a connected peer, in milliseconds.
    virtual void OnNetworkLatencyUpdate(const PeerPtr& peer, int latency) = 0;
    // A peer asks to be let in; accept or reject it before returning.
    virtual void OnConnectionRequest(ConnectionRequest& request) = 0;
    // A reliable packet sent with a delivery note was acknowledged by its peer.
    virtual void OnMessageDelivered(const PeerPtr& peer, const std::any& userData) = 0;
};

} // namespace Engine::Transport
