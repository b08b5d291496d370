// The load bot. Key frames carry the sending client's index as the entity id and the send time
// (microseconds since the bot started) as the command parameters, so that a peer recognises its
// own frames among everything its room relays.
#include "LoadBot.h"

#include "net/FrameCommand.h"
#include "net/FrameIdxInfo.h"
#include "net/PtKeyFrameCollection.h"
#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"
#include "net/ResponseMessageId.h"
#include "platform/core/base/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace Stagehand::Bot {

using namespace Engine::Transport;
using Net::PtMessagePackage;
using Net::Pt::FrameIdxInfo;
using Net::Pt::PtKeyFrameCollection;
using Net::ServiceImpl::RequestMessageId;
using Net::ServiceImpl::ResponseMessageId;

namespace {

// nearest-rank percentile of sorted values
double Percentile(const std::vector<double>& sorted, double share)
{
    std::size_t rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

nlohmann::json Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

std::string BotReport::ToJson() const
{
    nlohmann::json out;
    out["connected"] = Connected;
    out["rejected"] = Rejected;
    out["timed_out"] = TimedOut;
    out["sent"] = Sent;
    out["received"] = Received;
    std::vector<double> rtt = RoundTripsMs;
    std::sort(rtt.begin(), rtt.end());
    out["rtt_ms_p50"] = rtt.empty() ? nlohmann::json() : Rounded(Percentile(rtt, 0.50));
    out["rtt_ms_p99"] = rtt.empty() ? nlohmann::json() : Rounded(Percentile(rtt, 0.99));
    out["rtt_ms_max"] = rtt.empty() ? nlohmann::json() : Rounded(rtt.back());
    out["dropped"] = Dropped;
    auto [low, high] = std::minmax_element(DropAfterSilenceSecs.begin(), DropAfterSilenceSecs.end());
    out["drop_after_silence_s_min"] = DropAfterSilenceSecs.empty() ? nlohmann::json() : Rounded(*low);
    out["drop_after_silence_s_max"] = DropAfterSilenceSecs.empty() ? nlohmann::json() : Rounded(*high);
    return out.dump();
}

LoadBot::LoadBot(BotSettings settings) : m_Settings(std::move(settings)) {}

BotReport LoadBot::Run()
{
    TransportSettings transport;
    transport.MaxPeers = static_cast<std::size_t>(m_Settings.Clients);
    transport.PacketThrottle = false; // heartbeats are unreliable and must not be dropped here
    // under heavy loss a live room is not given up for one key frame that failed eight times
    transport.PeerTimeoutMinimumMs = transport.PeerTimeoutMaximumMs = PatientLinkMs;
    m_Transport = std::make_unique<ReliableUdpClient>(*this, transport);
    if (!m_Transport->Start()) throw Engine::IOException("cannot open a local UDP port: " + m_Transport->LastError());

    std::vector<std::uint8_t> key(m_Settings.Key.begin(), m_Settings.Key.end());
    m_Clients.resize(static_cast<std::size_t>(m_Settings.Clients));
    for (int index = 0; index < m_Settings.Clients; ++index) {
        Client& client = m_Clients[static_cast<std::size_t>(index)];
        client.Index = index;
        client.Peer = m_Transport->Connect(m_Settings.Host, m_Settings.Port, key);
        if (!client.Peer)
            throw Engine::IOException("cannot connect to " + m_Settings.Host + ":" + std::to_string(m_Settings.Port));
        m_ClientOfPeer[client.Peer->Id] = index;
    }

    // the connection phase: until every client is in or out, or its time is up. A client that
    // is in beats from then on, as a player would, so that the room tracks it from its connection
    // and --stop-heartbeat-after counts from there even when others take long to come up.
    auto deadline = Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_Settings.ConnectSecs));
    while (Clock::now() < deadline) {
        m_Transport->PollEvents();
        bool settled = std::all_of(m_Clients.begin(), m_Clients.end(),
                                   [](const Client& c) { return c.Connected || c.Finished; });
        if (settled) break;
        Tick(Clock::now(), false);
        m_Transport->Flush();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (auto& client : m_Clients) {
        if (client.Connected || client.Finished) continue;
        client.Finished = true; // so that its drop below is not counted again
        ++m_Report.TimedOut;
        m_Transport->DisconnectPeerForce(client.Peer);
    }

    // spread the clients' frames over one frame period so that they do not all send at once
    auto start = Clock::now();
    for (auto& client : m_Clients) {
        double phase = m_Settings.FramesPerSecond > 0
                           ? (static_cast<double>(client.Index) / m_Settings.Clients) / m_Settings.FramesPerSecond
                           : 0;
        client.NextFrame = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(phase));
    }
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_Settings.Seconds));
    while (Clock::now() < end) {
        m_Transport->PollEvents();
        Tick(Clock::now(), true);
        m_Transport->Flush();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // frames still on their way back are late, not lost; heartbeats go on meanwhile
    auto drained = Clock::now() + MaxDrain;
    do {
        m_Transport->PollEvents();
        Tick(Clock::now(), false);
        m_Transport->Flush();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    } while (!AllFramesBack() && Clock::now() < drained);
    m_Transport->PollEvents();
    m_Transport->DisconnectAll();
    m_Transport->Stop();
    return m_Report;
}

bool LoadBot::AllFramesBack() const
{
    return std::all_of(m_Clients.begin(), m_Clients.end(),
                       [](const Client& c) { return !c.Connected || c.Finished || c.FramesBack >= c.FramesSent; });
}

void LoadBot::Tick(Clock::time_point now, bool framesToo)
{
    for (auto& client : m_Clients) {
        if (!client.Connected || client.Finished) continue;
        if (framesToo && m_Settings.FramesPerSecond > 0 && now >= client.NextFrame) SendFrame(client, now);
        bool beating = !m_Settings.StopHeartbeatAfter ||
                       now - client.ConnectedAt < std::chrono::duration<double>(*m_Settings.StopHeartbeatAfter);
        if (beating && m_Settings.HeartbeatInterval > 0 && now >= client.NextHeartbeat) SendHeartbeat(client, now);
    }
}

void LoadBot::SendFrame(Client& client, Clock::time_point now)
{
    auto sentMicros = std::chrono::duration_cast<std::chrono::microseconds>(now - m_Epoch).count();
    std::vector<std::uint8_t> stamp(sizeof sentMicros);
    std::memcpy(stamp.data(), &sentMicros, sizeof sentMicros);
    PtKeyFrameCollection frames;
    frames.FrameIdx = client.NextSeq++;
    frames.KeyFrames.emplace_back(Synchronize::Game::Lockstep::Frame::FrameCommand::SYNC_MOVE,
                                  static_cast<std::uint32_t>(client.Index), std::move(stamp));
    auto envelope = PtMessagePackage::Build(RequestMessageId::RS_SyncClientKeyframes,
                                            PtKeyFrameCollection::Write(frames));
    if (client.Peer->Send(PtMessagePackage::Write(envelope), 0, DeliveryMethod::ReliableInOrder)) {
        ++m_Report.Sent;
        ++client.FramesSent;
    }
    client.NextFrame += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / m_Settings.FramesPerSecond));
    if (client.NextFrame < now) client.NextFrame = now; // fell behind: do not burst to catch up
}

void LoadBot::SendHeartbeat(Client& client, Clock::time_point now)
{
    auto envelope = PtMessagePackage::Build(RequestMessageId::RS_HeartBeat);
    if (client.Peer->Send(PtMessagePackage::Write(envelope), HeartbeatChannel, DeliveryMethod::Unreliable)) {
        client.LastHeartbeat = now;
        client.HasHeartbeat = true;
    }
    // the copies of one heartbeat go out evenly over its interval, so that one burst of loss
    // takes one copy, not all of them
    double gap = m_Settings.HeartbeatInterval / std::max(1, m_Settings.HeartbeatCopies);
    client.NextHeartbeat = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap));
}

void LoadBot::OnPeerConnected(const PeerPtr& peer)
{
    auto found = m_ClientOfPeer.find(peer->Id);
    if (found == m_ClientOfPeer.end()) return;
    Client& client = m_Clients[static_cast<std::size_t>(found->second)];
    client.Connected = true;
    client.ConnectedAt = Clock::now();
    client.NextHeartbeat = client.ConnectedAt;
    ++m_Report.Connected;
}

void LoadBot::OnPeerDisconnected(const PeerPtr& peer, const DisconnectInfo& info)
{
    auto found = m_ClientOfPeer.find(peer->Id);
    if (found == m_ClientOfPeer.end()) return;
    Client& client = m_Clients[static_cast<std::size_t>(found->second)];
    if (client.Finished) return;
    client.Finished = true;
    if (!client.Connected) {
        if (info.Reason == DisconnectReason::Rejected) ++m_Report.Rejected;
        else ++m_Report.TimedOut;
        return;
    }
    if (info.Reason == DisconnectReason::LocalClose) return;
    ++m_Report.Dropped;
    auto since = client.HasHeartbeat ? client.LastHeartbeat : client.ConnectedAt;
    m_Report.DropAfterSilenceSecs.push_back(std::chrono::duration<double>(Clock::now() - since).count());
}

void LoadBot::OnNetworkReceive(const PeerPtr& peer, PacketReader& reader, std::uint8_t, DeliveryMethod)
{
    auto found = m_ClientOfPeer.find(peer->Id);
    if (found == m_ClientOfPeer.end()) return;
    try {
        auto envelope = PtMessagePackage::Read(std::span<const std::uint8_t>(reader.Data(), reader.Size()));
        if (envelope.MessageId != static_cast<std::uint16_t>(ResponseMessageId::RS_SyncKeyframes) ||
            !envelope.Content())
            return;
        auto frames = PtKeyFrameCollection::Read(*envelope.Content());
        if (frames.KeyFrames.empty() || frames.KeyFrames[0].EntityId != static_cast<std::uint32_t>(found->second) ||
            frames.KeyFrames[0].ParamsContent.size() != sizeof(std::int64_t))
            return;
        std::int64_t sentMicros = 0;
        std::memcpy(&sentMicros, frames.KeyFrames[0].ParamsContent.data(), sizeof sentMicros);
        auto nowMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_Epoch).count();
        ++m_Report.Received;
        ++m_Clients[static_cast<std::size_t>(found->second)].FramesBack;
        m_Report.RoundTripsMs.push_back(static_cast<double>(nowMicros - sentMicros) / 1000.0);
    } catch (const std::exception&) {
        // not a key frame of ours: ignore it
    }
}

} // namespace Stagehand::Bot
