// The sample room service.
#include "RoomService.h"

#include "events/EventMgr.h"
#include "lockstep/BaseModule.h"
#include "lockstep/HeartbeatModule.h"
#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"
#include "net/ResponseMessageId.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace Stagehand::Room {

using namespace Engine::Transport;
using Net::PtMessagePackage;
using Net::ServiceImpl::RequestMessageId;
using Net::ServiceImpl::ResponseMessageId;
using Synchronize::Game::Lockstep::Evt::EventMgr;
using Synchronize::Game::Lockstep::Service::Event::NetMessageEvt;
using Synchronize::Game::Lockstep::Service::Modules::HeartbeatModule;

using MessageBus = EventMgr<RequestMessageId, NetMessageEvt>;

namespace {

// Seats peers in rooms and relays key frames among them. A connection request is accepted or
// rejected by its key, a connected peer gets a seat, and a received packet is decoded and raised
// on the message bus, which hands key frames to OnSyncClientKeyframes. m_Rooms and m_RoomOfPeer
// record the same seating from two sides and must change together. Warnings about bad input go
// through a repeat filter, whose held-back counts are written from CallCustomEvent and, at the
// end, WriteHeldBack.
constexpr const char* WrongKey = "wrong key";
constexpr const char* MalformedEnvelope = "malformed envelope";

} // namespace

RoomService::RoomService(std::string applicationKey, RoomSettings settings)
    : BaseApplication(std::move(applicationKey)), m_Settings(std::move(settings))
{
    // With a size of 0 the search in OnPeerConnectedEvent would find no free seat, and each peer
    // would land in a room of its own.
    if (m_Settings.RoomSize < 1) throw Engine::ArgumentOutOfRangeException("room size must be at least 1");
}

RoomService::~RoomService()
{
    // Takes back the listener that SetUp added; the bus is reached through static calls and is not
    // owned by this object, so it could otherwise keep a pointer to a destroyed service.
    MessageBus::RemoveListener(RequestMessageId::RS_SyncClientKeyframes, {this, &RoomService::OnSyncClientKeyframes});
}

void RoomService::SetUp()
{
    std::ostringstream line;
    line << "RoomService SetUp: rooms of " << m_Settings.RoomSize << ", heartbeat limit " << m_Settings.HeartbeatSecs
         << " s.";
    LogInfo(line.str());
    MessageBus::AddListener(RequestMessageId::RS_SyncClientKeyframes, {this, &RoomService::OnSyncClientKeyframes});
    AddModule(std::make_shared<HeartbeatModule>(this, m_Settings.HeartbeatSecs));
}

void RoomService::OnConnectionRequestEvent(ConnectionRequest& request)
{
    if (request.DataEquals(m_Settings.ConnectionKey)) {
        request.Accept();
    } else {
        request.Reject();
        // Counted outside the repeat filter, so the total includes rejections whose log line was
        // held back.
        ++m_Rejected;
        Warn(WrongKey,
             "Rejected a connection request with a wrong key from " + request.RemoteEndPoint().ToString() + ".");
    }
    BaseApplication::OnConnectionRequestEvent(request);
}

void RoomService::OnPeerConnectedEvent(const PeerPtr& peer)
{
    // -1 stands for "no free seat found"; it cannot clash with a room because ids start at 1.
    int room = -1;
    // The map is walked in ascending id, so the lowest-numbered room with a free seat wins. With
    // rooms of 2, if a peer leaves full room 1, the next arrival fills that gap before room 2 is
    // considered.
    for (auto& [id, members] : m_Rooms) {
        if (static_cast<int>(members.size()) < m_Settings.RoomSize) {
            room = id;
            break;
        }
    }
    // Ids only count up, so the number of an emptied room is not given out again. With rooms of 8,
    // eight peers fill room 1 and the ninth opens room 2.
    if (room < 0) room = m_NextRoomId++;
    m_Rooms[room].push_back(peer);
    m_RoomOfPeer[peer->Id] = room;
    BaseApplication::OnPeerConnectedEvent(peer);
}

void RoomService::OnPeerDisconnectedEvent(const PeerPtr& peer, const DisconnectInfo& disconnectInfo)
{
    auto seat = m_RoomOfPeer.find(peer->Id);
    if (seat != m_RoomOfPeer.end()) {
        auto& members = m_Rooms[seat->second];
        members.erase(std::remove(members.begin(), members.end(), peer), members.end());
        // Empty rooms go, so m_Rooms holds occupied rooms only. This must come before the seat is
        // erased, because it still reads the room id through it; `members` dangles afterwards.
        if (members.empty()) m_Rooms.erase(seat->second);
        m_RoomOfPeer.erase(seat);
    }
    BaseApplication::OnPeerDisconnectedEvent(peer, disconnectInfo);
}

void RoomService::OnNetworkReceiveEvent(const PeerPtr& peer, PacketReader& reader, DeliveryMethod deliveryMethod)
{
    PtMessagePackage package;
    try {
        package = PtMessagePackage::Read(std::span<const std::uint8_t>(reader.Data(), reader.Size()));
    } catch (const std::exception& error) {
        // outside bytes: a broken envelope costs its sender the message, nothing more
        Warn(MalformedEnvelope,
             "Dropped a malformed envelope from PeerId:" + std::to_string(peer->Id) + ": " + error.what());
        // Leaves before the bus and the base class see the packet; the peer stays connected and
        // seated.
        return;
    }
    auto id = static_cast<RequestMessageId>(package.MessageId);
    std::vector<std::uint8_t> content;
    // A package may carry no content; listeners then get an empty vector.
    if (package.Content()) content = *package.Content();
    MessageBus::TriggerEvent(id, NetMessageEvt(peer, std::move(content)));
    BaseApplication::OnNetworkReceiveEvent(peer, reader, deliveryMethod);
}

void RoomService::OnSyncClientKeyframes(NetMessageEvt evt)
{
    // Frames from a peer without a seat are ignored and not counted.
    auto seat = m_RoomOfPeer.find(evt.Peer()->Id);
    if (seat == m_RoomOfPeer.end()) return;
    // one encoding for the whole room
    auto bytes = PtMessagePackage::Write(PtMessagePackage::Build(ResponseMessageId::RS_SyncKeyframes, evt.Content()));
    // In a room of 3, one frame adds 3 to the copies and 1 to the frames.
    for (const auto& member : m_Rooms[seat->second]) {
        member->Send(bytes, 0, DeliveryMethod::ReliableInOrder);
        ++m_RelayedCopies;
    }
    ++m_RelayedFrames;
}

void RoomService::Warn(const char* kind, const std::string& line)
{
    // Asked before the logger is looked up, so the filter sees every warning even while no logger
    // is set.
    if (!m_Repeats.Admit(kind)) return;
    if (auto logger = Logger.load()) logger->LogWarning(line);
}

void RoomService::CallCustomEvent()
{
    // Due summaries are taken only when a logger is there to write them, so they are not lost
    // without one.
    if (auto logger = Logger.load()) WriteSummaries(*logger, m_Repeats.TakeDue());
    BaseApplication::CallCustomEvent();
}

void RoomService::WriteHeldBack(ILogger& logger) { WriteSummaries(logger, m_Repeats.TakeAll()); }

void RoomService::WriteSummaries(ILogger& logger, const std::vector<LogRepeatFilter::Summary>& summaries)
{
    for (const auto& summary : summaries) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", std::chrono::duration<double>(summary.Over).count());
        std::string count = std::to_string(summary.HeldBack);
        // Anything that is not WrongKey is worded as a malformed envelope, so a third kind passed
        // to Warn needs its own branch here.
        if (summary.Kind == WrongKey)
            logger.LogWarning("Rejected " + count + " more connection requests with a wrong key in the last " +
                              seconds + " s.");
        else logger.LogWarning("Dropped " + count + " more malformed envelopes in the last " + seconds + " s.");
    }
}

int RoomService::RoomOf(std::int32_t peerId) const
{
    // Uses find because operator[] would insert a seat for an unknown peer.
    auto seat = m_RoomOfPeer.find(peerId);
    return seat == m_RoomOfPeer.end() ? -1 : seat->second;
}

} // namespace Stagehand::Room
