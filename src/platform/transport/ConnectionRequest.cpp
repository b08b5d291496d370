// Connection requests: the decision is taken here and carried out by the transport after the
// listener returns.
#include "platform/transport/ConnectionRequest.h"

namespace Engine::Transport {

bool ConnectionRequest::DataEquals(const std::string& key) const
{
    // the key is a secret: no early exit that would tell how much of it matched
    unsigned char difference = m_Data.size() == key.size() ? 0 : 1;
    std::size_t length = m_Data.size() < key.size() ? m_Data.size() : key.size();
    for (std::size_t at = 0; at < length; ++at)
        difference |= static_cast<unsigned char>(m_Data[at] ^ static_cast<std::uint8_t>(key[at]));
    return difference == 0;
}

PeerPtr ConnectionRequest::Accept()
{
    if (m_Decision == Decision::Undecided) m_Decision = Decision::Accepted;
    return m_Decision == Decision::Accepted ? m_Peer : nullptr;
}

void ConnectionRequest::Reject()
{
    if (m_Decision == Decision::Undecided) m_Decision = Decision::Rejected;
}

} // namespace Engine::Transport
