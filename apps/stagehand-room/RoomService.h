// The sample room service: lets in peers that present the connection key, seats them in rooms
// of a fixed size as they connect, drops silent peers by heartbeat, and relays each peer's key
// frames to everyone in its room (the sender included). Floods of wrong keys and broken envelopes
// cost a few log lines and then one count a second.
#pragma once

#include "diagnostics/LogRepeatFilter.h"
#include "lockstep/BaseApplication.h"
#include "lockstep/NetMessageEvt.h"
#include "platform/transport/ReliableUdpTransport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Stagehand::Room {

struct RoomSettings {
    std::string ConnectionKey; // what a peer must present; never logged
    int RoomSize = 8;
    double HeartbeatSecs = 10.0;
    Engine::Transport::TransportSettings Network; // the caps on keyless connections and the key wait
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
    // Writes the counts of the log lines still held back (on the host's thread, after ShutDown).
    void WriteHeldBack(ILogger& logger);

protected:
    void SetUp() override;
    Engine::Transport::TransportSettings NetworkSettings() const override { return m_Settings.Network; }
    void CallCustomEvent() override;
    void OnConnectionRequestEvent(Engine::Transport::ConnectionRequest& request) override;
    void OnPeerConnectedEvent(const Engine::Transport::PeerPtr& peer) override;
    void OnPeerDisconnectedEvent(const Engine::Transport::PeerPtr& peer,
                                 const Engine::Transport::DisconnectInfo& disconnectInfo) override;
    void OnNetworkReceiveEvent(const Engine::Transport::PeerPtr& peer, Engine::Transport::PacketReader& reader,
                               Engine::Transport::DeliveryMethod deliveryMethod) override;

private:
    void OnSyncClientKeyframes(Synchronize::Game::Lockstep::Service::Event::NetMessageEvt evt);
    // Writes a warning of a kind through the repeat filter (poll thread).
    void Warn(const char* kind, const std::string& line);
    static void WriteSummaries(ILogger& logger, const std::vector<LogRepeatFilter::Summary>& summaries);

    RoomSettings m_Settings;
    // seats, touched on the poll thread only
    std::map<int, std::vector<Engine::Transport::PeerPtr>> m_Rooms;
    std::map<std::int32_t, int> m_RoomOfPeer;
    int m_NextRoomId = 1;
    LogRepeatFilter m_Repeats; // poll thread, then the host's thread after ShutDown
    std::atomic<std::uint64_t> m_RelayedFrames{0};
    std::atomic<std::uint64_t> m_RelayedCopies{0};
    std::atomic<std::uint64_t> m_Rejected{0};
};

} // namespace Stagehand::Room
