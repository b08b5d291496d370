// The message events: a received message's content with where it came from.
#pragma once

#include "platform/transport/Peer.h"
#include "platform/transport/ReliableUdpTransport.h"
#include "platform/transport/TransportTypes.h"

#include <any>
#include <cstdint>
#include <vector>

namespace Synchronize::Game::Lockstep::Service::Event {

// A message from a connected peer.
class NetMessageEvt {
public:
    NetMessageEvt(Engine::Transport::PeerPtr peer, std::vector<std::uint8_t> content)
        : m_Peer(std::move(peer)), m_Content(std::move(content))
    {
    }
    // The sender.
    const Engine::Transport::PeerPtr& Peer() const { return m_Peer; }
    // The envelope's content (empty when it had none).
    const std::vector<std::uint8_t>& Content() const { return m_Content; }

private:
    Engine::Transport::PeerPtr m_Peer;
    std::vector<std::uint8_t> m_Content;
};

// A message that arrived outside any connection.
class UnconnectedNetMessageEvt {
public:
    UnconnectedNetMessageEvt(Engine::Transport::EndPoint iPEndPoint, std::vector<std::uint8_t> content)
        : m_RemoteEndPoint(std::move(iPEndPoint)), m_Content(std::move(content))
    {
    }
    // The sender's address and port.
    const Engine::Transport::EndPoint& RemoteEndPoint() const { return m_RemoteEndPoint; }
    // The content.
    const std::vector<std::uint8_t>& Content() const { return m_Content; }
    // Sends content as it is (no envelope) back to the sender; nothing without a transport.
    void Reply(Engine::Transport::ReliableUdpTransport* manager, const std::vector<std::uint8_t>& content) const
    {
        if (manager != nullptr) manager->SendUnconnectedMessage(content, m_RemoteEndPoint);
    }

private:
    Engine::Transport::EndPoint m_RemoteEndPoint;
    std::vector<std::uint8_t> m_Content;
};

// A message with any object attached by whoever raised it.
class ExtraObjectMessageEvt {
public:
    ExtraObjectMessageEvt(std::any obj, std::vector<std::uint8_t> content)
        : m_ExtraObj(std::move(obj)), m_Content(std::move(content))
    {
    }
    // The attached object.
    const std::any& ExtraObj() const { return m_ExtraObj; }
    // The content.
    const std::vector<std::uint8_t>& Content() const { return m_Content; }

private:
    std::any m_ExtraObj;
    std::vector<std::uint8_t> m_Content;
};

} // namespace Synchronize::Game::Lockstep::Service::Event
