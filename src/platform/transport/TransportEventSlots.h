// A transport listener made of eight replaceable slots, so that an owner can bind handlers
// one by one and clear them all when it stops. An empty slot drops its event (an empty
// connection-request slot leaves the request undecided, which rejects it).
#pragma once

#include "platform/transport/ITransportListener.h"

#include <functional>

namespace Engine::Transport {

class TransportEventSlots : public ITransportListener {
public:
    std::function<void(ConnectionRequest&)> ConnectionRequestEvent;
    std::function<void(const PeerPtr&, const std::any&)> DeliveryEvent;
    std::function<void(const EndPoint&, int)> NetworkErrorEvent;
    std::function<void(const PeerPtr&, int)> NetworkLatencyUpdateEvent;
    std::function<void(const PeerPtr&, PacketReader&, std::uint8_t, DeliveryMethod)> NetworkReceiveEvent;
    std::function<void(const EndPoint&, PacketReader&, UnconnectedMessageType)> NetworkReceiveUnconnectedEvent;
    std::function<void(const PeerPtr&)> PeerConnectedEvent;
    std::function<void(const PeerPtr&, const DisconnectInfo&)> PeerDisconnectedEvent;

    // Empties all eight slots.
    void ClearAll();

    void OnPeerConnected(const PeerPtr& peer) override;
    void OnPeerDisconnected(const PeerPtr& peer, const DisconnectInfo& info) override;
    void OnNetworkError(const EndPoint& endPoint, int socketError) override;
    void OnNetworkReceive(const PeerPtr& peer, PacketReader& reader, std::uint8_t channel,
                          DeliveryMethod method) override;
    void OnNetworkReceiveUnconnected(const EndPoint& remote, PacketReader& reader,
                                     UnconnectedMessageType type) override;
    void OnNetworkLatencyUpdate(const PeerPtr& peer, int latency) override;
    void OnConnectionRequest(ConnectionRequest& request) override;
    void OnMessageDelivered(const PeerPtr& peer, const std::any& userData) override;
};

} // namespace Engine::Transport
