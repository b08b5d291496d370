// A peer asking to be let in, with the bytes it presented. The listener accepts or rejects it
// during the callback; a request left undecided is rejected, so no peer gets in unchecked.
#pragma once

#include "platform/transport/Peer.h"
#include "platform/transport/TransportTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Transport {

class ConnectionRequest {
public:
    enum class Decision : std::uint8_t { Undecided, Accepted, Rejected };

    ConnectionRequest(PeerPtr peer, std::vector<std::uint8_t> data) : m_Peer(std::move(peer)), m_Data(std::move(data))
    {
    }

    // Where the request comes from.
    const EndPoint& RemoteEndPoint() const { return m_Peer->RemoteEndPoint(); }
    // What the peer presented (its connection key).
    const std::vector<std::uint8_t>& Data() const { return m_Data; }
    // True when the presented bytes equal key; compares in constant time.
    bool DataEquals(const std::string& key) const;
    // Lets the peer in; it is reported connected right after this callback.
    PeerPtr Accept();
    // Turns the peer away; it learns that it was rejected.
    void Reject();
    // The decision so far.
    Decision Result() const { return m_Decision; }

private:
    PeerPtr m_Peer;
    std::vector<std::uint8_t> m_Data;
    Decision m_Decision = Decision::Undecided;
};

} // namespace Engine::Transport
