// Sending envelopes: to one peer, to every connected peer of a transport, or as an unconnected
// datagram. Connected sends are reliable-ordered on channel 0. Each returns false, without
// raising, when the peer or transport is missing; Send also when the peer refuses the bytes
// (it is no longer connected).
#pragma once

#include "net/PtMessagePackage.h"
#include "platform/transport/Peer.h"
#include "platform/transport/ReliableUdpTransport.h"
#include "platform/transport/TransportTypes.h"

#include <optional>
#include <vector>

namespace Net {

class NetStreamUtil {
public:
    using Content = std::optional<std::vector<uint8_t>>;

    NetStreamUtil() = delete;

    // The envelope's bytes to the peer; false when there is none or it is not connected.
    static bool Send(const Engine::Transport::PeerPtr& peer, const PtMessagePackage& package);
    // Send(peer, Build(messageId, content)).
    template <class Id>
    static bool Send(const Engine::Transport::PeerPtr& peer, Id messageId, Content content = std::nullopt)
    {
        return Send(peer, PtMessagePackage::Build(messageId, std::move(content)));
    }

    // The envelope's bytes to every connected peer of the transport.
    static bool SendToAll(Engine::Transport::ReliableUdpTransport* manager, const PtMessagePackage& package);
    // SendToAll(manager, Build(messageId, content)).
    template <class Id>
    static bool SendToAll(Engine::Transport::ReliableUdpTransport* manager, Id messageId,
                          Content content = std::nullopt)
    {
        return SendToAll(manager, PtMessagePackage::Build(messageId, std::move(content)));
    }

    // The envelope's bytes as an unconnected datagram to endPoint; what the socket answers is
    // not passed on.
    static bool SendUnconnnectedRequest(Engine::Transport::ReliableUdpTransport* manager,
                                        const PtMessagePackage& package, const Engine::Transport::EndPoint& endPoint);
    // SendUnconnnectedRequest(manager, Build(messageId, content), endPoint).
    template <class Id>
    static bool SendUnconnnectedRequest(Engine::Transport::ReliableUdpTransport* manager, Id messageId, Content content,
                                        const Engine::Transport::EndPoint& endPoint)
    {
        return SendUnconnnectedRequest(manager, PtMessagePackage::Build(messageId, std::move(content)), endPoint);
    }
};

} // namespace Net
