// The small value types of the reliable-UDP transport: addresses, delivery methods and the
// reasons a connection ends.
#pragma once

#include <cstdint>
#include <string>

namespace Engine::Transport {

// An IPv4 address and port.
struct EndPoint {
    std::string Host; // dotted address, "127.0.0.1"
    std::uint16_t Port = 0;

    // "host:port".
    std::string ToString() const { return Host + ":" + std::to_string(Port); }
    friend bool operator==(const EndPoint&, const EndPoint&) = default;
};

// How a packet travels.
enum class DeliveryMethod : std::uint8_t {
    Unreliable = 0,          // may be lost, may arrive out of order
    UnreliableSequenced = 1, // may be lost; late packets are dropped
    ReliableInOrder = 2,     // always arrives, in send order per channel (the framework's method)
};

// Why a peer's connection ended.
enum class DisconnectReason : std::uint8_t {
    Timeout = 0,       // the peer stopped answering
    RemoteClose = 1,   // the other side closed the connection
    Kicked = 2,        // the other side disconnected this peer forcibly
    Rejected = 3,      // the server turned the connection request down
    ConnectFailed = 4, // the connection never came up
    LocalClose = 5,    // this side disconnected the peer
};

// What the disconnect event carries.
struct DisconnectInfo {
    DisconnectReason Reason = DisconnectReason::Timeout;
};

// The kind of an unconnected datagram.
enum class UnconnectedMessageType : std::uint8_t {
    Datagram = 0,
};

// Text of a disconnect reason, for log lines.
inline const char* ToString(DisconnectReason reason)
{
    switch (reason) {
    case DisconnectReason::Timeout: return "Timeout";
    case DisconnectReason::RemoteClose: return "RemoteClose";
    case DisconnectReason::Kicked: return "Kicked";
    case DisconnectReason::Rejected: return "Rejected";
    case DisconnectReason::ConnectFailed: return "ConnectFailed";
    case DisconnectReason::LocalClose: return "LocalClose";
    }
    return "Unknown";
}

} // namespace Engine::Transport
