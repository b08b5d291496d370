// The load bot: many client peers over one reliable-UDP client host. Each peer sends key frames
// at a fixed rate and heartbeats at a fixed interval (until told to stop), and measures the
// round trip of each key frame as the time until the room's relayed copy comes back to it.
// Heartbeats are sent unsequenced, a few copies spread over each interval: a lost copy is
// made good by the next one instead of being sent again, so that neither a lost key frame nor
// ENet's resend timer, which a connection's oldest unacknowledged packet sets for all of its
// channels, can hold a heartbeat up. The bot's connections keep ENet's packet throttle open,
// which would otherwise drop unreliable packets before they are sent.
#pragma once

#include "platform/transport/ITransportListener.h"
#include "platform/transport/ReliableUdpTransport.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Stagehand::Bot {

struct BotSettings {
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 7777;
    std::string Key;
    int Clients = 1;
    double Seconds = 10;
    double HeartbeatInterval = 1;
    int HeartbeatCopies = 3;                  // unsequenced copies of each heartbeat, spread over its interval
    std::optional<double> StopHeartbeatAfter; // seconds after connecting; none: never stop
    double FramesPerSecond = 15;
    double ConnectSecs = 10; // a peer not in by then counts as timed out
};

struct BotReport {
    int Connected = 0;
    int Rejected = 0; // refused by the server (a wrong key)
    int TimedOut = 0; // never came up: no answer, no room, or not let in within the connection phase
    std::uint64_t Sent = 0;
    std::uint64_t Received = 0;
    std::vector<double> RoundTripsMs;
    int Dropped = 0;
    std::vector<double> DropAfterSilenceSecs;

    // The summary as one JSON object.
    std::string ToJson() const;
};

class LoadBot : public Engine::Transport::ITransportListener {
public:
    // Key frames go on channel 0 (reliable, in order), heartbeats on this one (unsequenced).
    static constexpr std::uint8_t HeartbeatChannel = 1;
    // How long a reliable packet may go unacknowledged before the bot gives its room up.
    static constexpr int PatientLinkMs = 30000;
    // After the sending time, the longest wait for the frames still on their way back.
    static constexpr std::chrono::seconds MaxDrain{2};

    explicit LoadBot(BotSettings settings);
    // Connects every client, runs the load for the configured time and reports.
    BotReport Run();

private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        int Index = 0;
        Engine::Transport::PeerPtr Peer;
        bool Connected = false;
        bool Finished = false; // rejected, failed or dropped
        Clock::time_point ConnectedAt;
        Clock::time_point LastHeartbeat;
        bool HasHeartbeat = false;
        Clock::time_point NextFrame;
        Clock::time_point NextHeartbeat;
        std::int32_t NextSeq = 0;
        std::uint64_t FramesSent = 0;
        std::uint64_t FramesBack = 0;
    };

    // Sends what is due; no new key frames when framesToo is false.
    void Tick(Clock::time_point now, bool framesToo);
    // True when every live peer has its frames back.
    bool AllFramesBack() const;
    void SendFrame(Client& client, Clock::time_point now);
    void SendHeartbeat(Client& client, Clock::time_point now);

    void OnPeerConnected(const Engine::Transport::PeerPtr& peer) override;
    void OnPeerDisconnected(const Engine::Transport::PeerPtr& peer,
                            const Engine::Transport::DisconnectInfo& info) override;
    void OnNetworkError(const Engine::Transport::EndPoint&, int) override {}
    void OnNetworkReceive(const Engine::Transport::PeerPtr& peer, Engine::Transport::PacketReader& reader,
                          std::uint8_t channel, Engine::Transport::DeliveryMethod method) override;
    void OnNetworkReceiveUnconnected(const Engine::Transport::EndPoint&, Engine::Transport::PacketReader&,
                                     Engine::Transport::UnconnectedMessageType) override
    {
    }
    void OnNetworkLatencyUpdate(const Engine::Transport::PeerPtr&, int) override {}
    void OnConnectionRequest(Engine::Transport::ConnectionRequest& request) override { request.Reject(); }
    void OnMessageDelivered(const Engine::Transport::PeerPtr&, const std::any&) override {}

    BotSettings m_Settings;
    std::unique_ptr<Engine::Transport::ReliableUdpClient> m_Transport;
    std::vector<Client> m_Clients;
    std::map<std::int32_t, int> m_ClientOfPeer;
    Clock::time_point m_Epoch = Clock::now();
    BotReport m_Report;
};

} // namespace Stagehand::Bot
