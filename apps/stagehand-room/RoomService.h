// The sample room service: lets in peers that present the connection key, seats them in rooms
// of a fixed size as they connect, drops silent peers by heartbeat, and relays each peer's key
// frames to everyone in its room (the sender included).
#pragma once

#include "lockstep/BaseApplication.h"
#include "lockstep/NetMessageEvt.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Stagehand::Room {

struct RoomSettings {
    std::string ConnectionKey;  // what a peer must present; never logged
    int RoomSize = 8;
    double HeartbeatSecs = 10.0;
};

class RoomService : public Synchronize::Game::Lockstep::Service::Core::BaseApplication {
public:
    RoomService(std::string applicationKey, RoomSettings settings);
    ~RoomService() override;

    // The room a peer sits in, or -1 (poll thread only).
    int RoomOf(std::int32_t peerId) const;
    // How many key frames were relayed and how many copies went out.
    std::uint64_t RelayedFrames() const { return m_RelayedFrames.load(); }
    std::uint64_t RelayedCopies() const { return m_RelayedCopies.load(); }
    std::uint64_t RejectedRequests() const { return m_Rejected.load(); }

protected:
    void SetUp() override;
    void OnConnectionRequestEvent(Engine::Transport::ConnectionRequest& request) override;
    void OnPeerConnectedEvent(const Engine::Transport::PeerPtr& peer) override;
    void OnPeerDisconnectedEvent(const Engine::Transport::PeerPtr& peer,
                                 const Engine::Transport::DisconnectInfo& disconnectInfo) override;
    void OnNetworkReceiveEvent(const Engine::Transport::PeerPtr& peer, Engine::Transport::PacketReader& reader,
                               Engine::Transport::DeliveryMethod deliveryMethod) override;

private:
    void OnSyncClientKeyframes(Synchronize::Game::Lockstep::Service::Event::NetMessageEvt evt);

    RoomSettings m_Settings;
    // seats, touched on the poll thread only
    std::map<int, std::vector<Engine::Transport::PeerPtr>> m_Rooms;
    std::map<std::int32_t, int> m_RoomOfPeer;
    int m_NextRoomId = 1;
    std::atomic<std::uint64_t> m_RelayedFrames{0};
    std::atomic<std::uint64_t> m_RelayedCopies{0};
    std::atomic<std::uint64_t> m_Rejected{0};
};

} // namespace Stagehand::Room
