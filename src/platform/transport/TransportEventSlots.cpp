// The slot listener. Each call runs a copy of its slot, so that a handler may clear the slots
// (its own included) while it runs.
#include "platform/transport/TransportEventSlots.h"

namespace Engine::Transport {

namespace {
// Passes the arguments on by forwarding, so a handler gets the caller's own PacketReader or
// ConnectionRequest and what it does to that object is visible to the caller afterwards.
template <class Slot, class... Args>
void Run(const Slot& slot, Args&&... args)
{
    if (!slot) return;
    // A handler that empties its slot destroys the function stored there; this copy keeps the
    // running code and its captures alive until the call returns. State captured by value is
    // copied too, so changes a handler makes to it are gone at the next event.
    Slot copy = slot;
    copy(std::forward<Args>(args)...);
}
} // namespace

// Called from inside a handler, this takes effect from the next event on. No lock guards the
// slots, so it must not overlap with a callback on another thread.
void TransportEventSlots::ClearAll()
{
    ConnectionRequestEvent = nullptr;
    DeliveryEvent = nullptr;
    NetworkErrorEvent = nullptr;
    NetworkLatencyUpdateEvent = nullptr;
    NetworkReceiveEvent = nullptr;
    NetworkReceiveUnconnectedEvent = nullptr;
    PeerConnectedEvent = nullptr;
    PeerDisconnectedEvent = nullptr;
}

void TransportEventSlots::OnPeerConnected(const PeerPtr& peer) { Run(PeerConnectedEvent, peer); }
void TransportEventSlots::OnPeerDisconnected(const PeerPtr& peer, const DisconnectInfo& info)
{
    Run(PeerDisconnectedEvent, peer, info);
}
void TransportEventSlots::OnNetworkError(const EndPoint& endPoint, int socketError)
{
    Run(NetworkErrorEvent, endPoint, socketError);
}
void TransportEventSlots::OnNetworkReceive(const PeerPtr& peer, PacketReader& reader, std::uint8_t channel,
                                           DeliveryMethod method)
{
    Run(NetworkReceiveEvent, peer, reader, channel, method);
}
void TransportEventSlots::OnNetworkReceiveUnconnected(const EndPoint& remote, PacketReader& reader,
                                                      UnconnectedMessageType type)
{
    Run(NetworkReceiveUnconnectedEvent, remote, reader, type);
}
void TransportEventSlots::OnNetworkLatencyUpdate(const PeerPtr& peer, int latency)
{
    Run(NetworkLatencyUpdateEvent, peer, latency);
}
void TransportEventSlots::OnConnectionRequest(ConnectionRequest& request) { Run(ConnectionRequestEvent, request); }
void TransportEventSlots::OnMessageDelivered(const PeerPtr& peer, const std::any& userData)
{
    Run(DeliveryEvent, peer, userData);
}

} // namespace Engine::Transport
