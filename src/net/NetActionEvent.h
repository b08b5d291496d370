// The kinds of transport event that a service raises on its keyed event bus.
#pragma once

#include <cstdint>

namespace Synchronize::Game::Lockstep::Service::Core {

enum class NetActionEvent : int32_t {
    CallCustomEvent = 0,                // after every poll pass of the transport
    PeerDisconnectedEvent = 1,          // a peer disconnected
    PeerConnectedEvent = 2,             // a peer connected
    NetworkReceiveUnconnectedEvent = 3, // an unconnected datagram arrived
    NetworkReceiveEvent = 4,            // a message from a connected peer arrived
    NetworkLatencyUpdateEvent = 5,      // a peer's latency was measured
    NetworkErrorEvent = 6,              // the transport reported a socket error
    DeliveryEvent = 7,                  // a message with delivery notification was delivered
    ConnectionRequestEvent = 8,         // a peer asks to connect
};

} // namespace Synchronize::Game::Lockstep::Service::Core
