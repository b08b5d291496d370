// The reliable-UDP transport over ENet.
//
// Wire additions of ours on top of ENet:
// - one extra channel after the caller's channels carries the handshake: the client sends
//   [1, key bytes...] as soon as ENet connects, the server answers [2] when its listener
//   accepted; until then nothing of that peer reaches the listener;
// - unconnected datagrams start with a fixed marker and are taken off the socket by ENet's raw
//   packet intercept before ENet's own protocol sees them;
// - the disconnect code tells rejected, kicked, closed and unheard (no key in time) apart.
#include "platform/transport/ReliableUdpTransport.h"

#include "platform/core/base/Exceptions.h"
#include "platform/transport/PendingPeers.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>

namespace Engine::Transport {

namespace {

constexpr std::uint8_t ControlChannel = ReliableUdpTransport::UserChannels;
constexpr std::uint8_t ChannelCount = ReliableUdpTransport::UserChannels + 1;
constexpr std::uint8_t HandshakeRequest = 1;
constexpr std::uint8_t HandshakeAccepted = 2;

// A forced disconnect's notice is one datagram that nothing acknowledges; on a lossy link the
// other end often misses it and waits out its own time-out, so an accepted peer gets copies.
constexpr int DisconnectNotices = 3;

// calls in a row that fail and move no datagram: the socket itself is failing, so the pass ends
constexpr int MaxIdleFailuresPerPoll = 16;

constexpr enet_uint32 CodeTimeout = 0; // what ENet reports for a silent peer
constexpr enet_uint32 CodeRejected = 1;
constexpr enet_uint32 CodeKicked = 2;
constexpr enet_uint32 CodeClosed = 3;
constexpr enet_uint32 CodeUnheard = 4; // no key in time, or made room for a newer keyless connection

// no ENet protocol header starts like this: peer id 0xFFF with every flag set and a command
// byte that ENet does not use
constexpr std::uint8_t DatagramMarker[] = {0xFF, 0xFF, 0x53, 0x48, 0x55, 0x44};

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

EndPoint ToEndPoint(const ENetAddress& address)
{
    char text[64] = {};
    enet_address_get_host_ip(&address, text, sizeof text);
    return EndPoint{text, address.port};
}

bool ToAddress(const std::string& host, std::uint16_t port, ENetAddress& out)
{
    out.port = port;
    if (enet_address_set_host_ip(&out, host.c_str()) == 0) return true;
    return enet_address_set_host(&out, host.c_str()) == 0;
}

void InitializeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw IOException("ENet could not be initialised");
    });
}

enet_uint32 FlagsOf(DeliveryMethod method)
{
    switch (method) {
    case DeliveryMethod::Unreliable: return ENET_PACKET_FLAG_UNSEQUENCED;
    case DeliveryMethod::UnreliableSequenced: return 0;
    case DeliveryMethod::ReliableInOrder: return ENET_PACKET_FLAG_RELIABLE;
    }
    return ENET_PACKET_FLAG_RELIABLE;
}

DeliveryMethod MethodOf(enet_uint32 flags)
{
    if (flags & ENET_PACKET_FLAG_RELIABLE) return DeliveryMethod::ReliableInOrder;
    if (flags & ENET_PACKET_FLAG_UNSEQUENCED) return DeliveryMethod::Unreliable;
    return DeliveryMethod::UnreliableSequenced;
}

struct PacketDeleter {
    void operator()(ENetPacket* packet) const
    {
        if (packet != nullptr) enet_packet_destroy(packet);
    }
};
using PacketHandle = std::unique_ptr<ENetPacket, PacketDeleter>;

} // namespace

// One event ready for the listener, taken out of ENet under the lock and handed over without it.
struct PendingEvent {
    enum class Kind { Connected, Disconnected, Receive, Unconnected, Latency, Delivered, Error, Request };
    explicit PendingEvent(Kind k) : kind(k) {}
    Kind kind;
    PeerPtr peer;
    DisconnectInfo info;
    PacketHandle packet;
    std::uint8_t channel = 0;
    EndPoint endPoint;
    std::vector<std::uint8_t> bytes;
    int value = 0;
    std::any userData;
};

// The state shared by the transport and its peers; ENet is used only under `lock`.
class TransportCore : public std::enable_shared_from_this<TransportCore> {
public:
    mutable std::mutex lock;
    ENetHost* host = nullptr;
    TransportSettings settings;
    std::string lastError;
    std::int32_t nextPeerId = 1;
    std::map<std::int32_t, PeerPtr> peers; // every live connection, accepted or not
    PendingPeers pending{1, 1};            // the incoming ones among them still without a key
    std::vector<PendingEvent> queued;      // events made outside ENet's event loop
    std::int64_t lastLatencyMs = 0;

    ENetPeer* LinkOf(const Peer& peer) const { return static_cast<ENetPeer*>(peer.m_Link); }

    // Unhooks a peer from ENet and from the table (under the lock).
    void Forget(const PeerPtr& peer)
    {
        if (ENetPeer* link = LinkOf(*peer)) link->data = nullptr;
        peer->m_Link = nullptr;
        peer->m_State = PeerState::Disconnected;
        peers.erase(peer->Id);
        pending.Remove(peer->Id);
    }

    // Counts an incoming connection that has no key yet, first dropping the oldest pending ones
    // that would break the caps (under the lock). They never reached the listener, so nothing
    // is reported; their clients learn that the connection failed.
    void AddPending(const PeerPtr& incoming)
    {
        for (std::int32_t id : pending.Add(incoming->Id, incoming->RemoteEndPoint().Host)) {
            auto found = peers.find(id);
            if (found == peers.end()) continue;
            PeerPtr evicted = found->second;
            if (ENetPeer* link = LinkOf(*evicted)) enet_peer_disconnect_now(link, CodeUnheard);
            Forget(evicted);
        }
    }

    // Pushes out what is queued for every peer (under the lock). A datagram that the system
    // refuses ends ENet's sweep over the peers, so sweep again while a sweep still moves any.
    void FlushLocked()
    {
        for (std::size_t sweep = 0; sweep <= host->peerCount; ++sweep) {
            enet_uint32 sentBefore = host->totalSentPackets;
            enet_host_flush(host);
            if (host->totalSentPackets == sentBefore) break;
        }
    }

    // Sends the other end one notice that the connection ends, in a datagram of its own, the way
    // enet_peer_disconnect_now does before it drops the connection (under the lock).
    void SendDisconnectNotice(ENetPeer* link, enet_uint32 code)
    {
        ENetProtocol command{};
        command.header.command = static_cast<enet_uint8>(static_cast<unsigned>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                                                         static_cast<unsigned>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED));
        command.header.channelID = 0xFF;
        command.disconnect.data = ENET_HOST_TO_NET_32(code);
        enet_peer_queue_outgoing_command(link, &command, nullptr, 0, 0);
        FlushLocked();
    }

    // Gives a connection the host's patience (under the lock).
    void ApplyTimeouts(ENetPeer* link) const
    {
        enet_peer_timeout(link, 0, static_cast<enet_uint32>(std::max(1, settings.PeerTimeoutMinimumMs)),
                          static_cast<enet_uint32>(std::max(1, settings.PeerTimeoutMaximumMs)));
    }

    bool SendLocked(const Peer& peer, const std::uint8_t* data, std::size_t size, std::uint8_t channel,
                    enet_uint32 flags)
    {
        ENetPeer* link = LinkOf(peer);
        if (host == nullptr || link == nullptr || peer.m_State != PeerState::Connected) return false;
        ENetPacket* packet = enet_packet_create(data, size, flags);
        if (packet == nullptr) return false;
        if (enet_peer_send(link, channel, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        return true;
    }

    // --- one poll pass, under the lock (PollEvents hands the results to the listener without it)

    // What a pass has seen of failing ENet calls.
    struct ServiceFailures {
        int idleInARow = 0;              // failed calls in a row that moved no datagram
        std::vector<int> reportedErrors; // each kind is reported once a pass
    };

    // Lets ENet handle what arrived, once; appends what the listener is to hear to batch. True
    // when nothing more waits on the socket, or the socket keeps failing.
    bool ServiceOnce(std::vector<PendingEvent>& batch, ServiceFailures& failures);
    // Carries out the listener's decision on a request; true when the peer is now connected.
    bool ApplyDecision(const PeerPtr& peer, bool accepted);
    // Measures round trips, drops requests that were never made in time and pushes out what was
    // sent; appends the latency updates that are due to latencies.
    void Housekeep(std::vector<PendingEvent>& latencies);

private:
    PeerPtr PeerOf(const ENetEvent& event) const;
    bool OnServiceFailure(int error, bool moved, std::vector<PendingEvent>& batch, ServiceFailures& failures);
    void OnConnect(ENetEvent& event, const PeerPtr& peer);
    void OnDisconnect(const ENetEvent& event, const PeerPtr& peer, std::vector<PendingEvent>& batch);
    void OnReceive(ENetEvent& event, const PeerPtr& peer, std::vector<PendingEvent>& batch);
    void OnControlPacket(const ENetPacket& packet, const PeerPtr& peer, std::vector<PendingEvent>& batch);
};

namespace {

// The core whose host is being serviced on this thread, for the raw-packet intercept.
thread_local TransportCore* t_Servicing = nullptr;

int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent*)
{
    TransportCore* core = t_Servicing;
    if (core == nullptr || host->receivedDataLength < sizeof DatagramMarker ||
        std::memcmp(host->receivedData, DatagramMarker, sizeof DatagramMarker) != 0)
        return 0;
    PendingEvent event{PendingEvent::Kind::Unconnected};
    event.endPoint = ToEndPoint(host->receivedAddress);
    event.bytes.assign(host->receivedData + sizeof DatagramMarker, host->receivedData + host->receivedDataLength);
    core->queued.push_back(std::move(event));
    return 1;
}

struct DeliveryTicket {
    TransportCore* core;
    PeerPtr peer;
    ENetPeer* link;
    std::any userData;
};

void ENET_CALLBACK PacketFreed(ENetPacket* packet)
{
    auto* ticket = static_cast<DeliveryTicket*>(packet->userData);
    packet->userData = nullptr;
    if (ticket == nullptr) return;
    // ENet frees a reliable packet when it is acknowledged, and also when the connection is
    // reset; only the first counts as delivered
    ENetPeerState state = ticket->link->state;
    if (ticket->core->LinkOf(*ticket->peer) == ticket->link &&
        (state == ENET_PEER_STATE_CONNECTED || state == ENET_PEER_STATE_DISCONNECT_LATER)) {
        PendingEvent event{PendingEvent::Kind::Delivered};
        event.peer = ticket->peer;
        event.userData = std::move(ticket->userData);
        ticket->core->queued.push_back(std::move(event));
    }
    delete ticket;
}

} // namespace

bool Peer::Send(const std::uint8_t* data, std::size_t size, std::uint8_t channel, DeliveryMethod method)
{
    auto core = m_Core.lock();
    if (!core || channel >= ReliableUdpTransport::UserChannels) return false;
    std::lock_guard guard(core->lock);
    return core->SendLocked(*this, data, size, channel, FlagsOf(method));
}

ReliableUdpTransport::ReliableUdpTransport(ITransportListener& listener, TransportSettings settings)
    : m_Core(std::make_shared<TransportCore>()), m_Listener(listener)
{
    InitializeOnce();
    m_Core->settings = settings;
    m_Core->pending = PendingPeers(settings.MaxPendingPeers, settings.MaxPendingPeersPerAddress);
}

ReliableUdpTransport::~ReliableUdpTransport() { Stop(); }

bool ReliableUdpTransport::Start(std::uint16_t port, const std::string& bindHost)
{
    std::lock_guard guard(m_Core->lock);
    if (m_Core->host != nullptr) {
        m_Core->lastError = "already running";
        return false;
    }
    ENetAddress address{};
    if (!ToAddress(bindHost, port, address)) {
        m_Core->lastError = "cannot resolve " + bindHost;
        return false;
    }
    ENetHost* host = enet_host_create(&address, m_Core->settings.MaxPeers, ChannelCount, 0, 0);
    if (host == nullptr) {
        m_Core->lastError = "cannot open UDP port " + std::to_string(port) + " on " + bindHost + ": " +
                            std::strerror(errno);
        return false;
    }
    host->intercept = InterceptDatagram;
    if (m_Core->settings.SocketBufferBytes > 0) {
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, m_Core->settings.SocketBufferBytes);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, m_Core->settings.SocketBufferBytes);
    }
    m_Core->host = host;
    m_Core->lastError.clear();
    m_Core->lastLatencyMs = NowMs();
    return true;
}

bool ReliableUdpTransport::IsRunning() const
{
    std::lock_guard guard(m_Core->lock);
    return m_Core->host != nullptr;
}

std::uint16_t ReliableUdpTransport::LocalPort() const
{
    std::lock_guard guard(m_Core->lock);
    if (m_Core->host == nullptr) return 0;
    ENetAddress bound{};
    if (enet_socket_get_address(m_Core->host->socket, &bound) != 0) return m_Core->host->address.port;
    return bound.port;
}

std::string ReliableUdpTransport::LastError() const
{
    std::lock_guard guard(m_Core->lock);
    return m_Core->lastError;
}

PeerPtr ReliableUdpTransport::Connect(const std::string& host, std::uint16_t port,
                                      const std::vector<std::uint8_t>& data)
{
    std::lock_guard guard(m_Core->lock);
    ENetAddress address{};
    if (m_Core->host == nullptr || !ToAddress(host, port, address)) return nullptr;
    ENetPeer* link = enet_host_connect(m_Core->host, &address, ChannelCount, 0);
    if (link == nullptr) return nullptr;
    m_Core->ApplyTimeouts(link);
    auto peer = std::make_shared<Peer>(m_Core->nextPeerId++, ToEndPoint(address), m_Core);
    peer->m_Link = link;
    peer->m_Outgoing = true;
    peer->m_ConnectData = data;
    link->data = peer.get();
    m_Core->peers[peer->Id] = peer;
    return peer;
}

// --- decisions of a poll pass

namespace {

// Why a connection that ENet reports closed ended, from what the side knew and the close code.
DisconnectReason ReasonOf(bool announced, enet_uint32 code)
{
    if (!announced) return code == CodeRejected ? DisconnectReason::Rejected : DisconnectReason::ConnectFailed;
    if (code == CodeKicked) return DisconnectReason::Kicked;
    if (code == CodeTimeout) return DisconnectReason::Timeout;
    return DisconnectReason::RemoteClose;
}

// On the server side, a control packet from a peer not yet let in that presents its key.
bool IsConnectionRequest(bool outgoing, PeerState state, std::uint8_t kind)
{
    return !outgoing && state == PeerState::Connecting && kind == HandshakeRequest;
}

// On the client side, the server's answer that it let the peer in.
bool IsAcceptance(bool outgoing, PeerState state, std::uint8_t kind)
{
    return outgoing && state == PeerState::Connecting && kind == HandshakeAccepted;
}

// On the server side, a peer that connected but never presented a key within the time-out.
bool HandshakeExpired(bool outgoing, PeerState state, bool judged, std::int64_t waitedMs, int timeoutMs)
{
    return !outgoing && state == PeerState::Connecting && !judged && waitedMs > timeoutMs;
}

void SendControl(ENetPeer* link, const std::uint8_t* data, std::size_t size)
{
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(link, ControlChannel, packet) != 0) enet_packet_destroy(packet);
}

// Hands one event to the listener; what it raises is kept (the first of the pass) so that the
// pass's other events still go out.
void Deliver(ITransportListener& listener, PendingEvent& event, std::exception_ptr& firstError)
{
    try {
        switch (event.kind) {
        case PendingEvent::Kind::Connected: listener.OnPeerConnected(event.peer); break;
        case PendingEvent::Kind::Disconnected: listener.OnPeerDisconnected(event.peer, event.info); break;
        case PendingEvent::Kind::Error: listener.OnNetworkError(event.endPoint, event.value); break;
        case PendingEvent::Kind::Latency: listener.OnNetworkLatencyUpdate(event.peer, event.value); break;
        case PendingEvent::Kind::Delivered: listener.OnMessageDelivered(event.peer, event.userData); break;
        case PendingEvent::Kind::Receive: {
            PacketReader reader(event.packet->data, event.packet->dataLength);
            listener.OnNetworkReceive(event.peer, reader, event.channel, MethodOf(event.packet->flags));
            break;
        }
        case PendingEvent::Kind::Unconnected: {
            PacketReader reader(event.bytes.data(), event.bytes.size());
            listener.OnNetworkReceiveUnconnected(event.endPoint, reader, UnconnectedMessageType::Datagram);
            break;
        }
        case PendingEvent::Kind::Request: break;
        }
    } catch (...) {
        if (!firstError) firstError = std::current_exception();
    }
}

// Asks the listener about a connection request and carries out its answer; an undecided or
// failed request is rejected.
void Decide(TransportCore& core, ITransportListener& listener, PendingEvent& event, std::exception_ptr& firstError)
{
    ConnectionRequest request(event.peer, std::move(event.bytes));
    try {
        listener.OnConnectionRequest(request);
    } catch (...) {
        if (!firstError) firstError = std::current_exception();
    }
    if (!core.ApplyDecision(event.peer, request.Result() == ConnectionRequest::Decision::Accepted)) return;
    PendingEvent connected{PendingEvent::Kind::Connected};
    connected.peer = event.peer;
    Deliver(listener, connected, firstError);
}

} // namespace

// --- the transport events of a poll pass

PeerPtr TransportCore::PeerOf(const ENetEvent& event) const
{
    Peer* known = event.peer != nullptr ? static_cast<Peer*>(event.peer->data) : nullptr;
    if (known == nullptr) return nullptr;
    auto found = peers.find(known->Id);
    return found != peers.end() ? found->second : nullptr;
}

bool TransportCore::ServiceOnce(std::vector<PendingEvent>& batch, ServiceFailures& failures)
{
    ENetEvent event{};
    enet_uint32 receivedBefore = host->totalReceivedPackets;
    enet_uint32 sentBefore = host->totalSentPackets;
    t_Servicing = this;
    errno = 0;
    int result = enet_host_service(host, &event, 0);
    int error = errno;
    t_Servicing = nullptr;
    batch.swap(queued);
    if (result < 0) {
        bool moved = host->totalReceivedPackets != receivedBefore || host->totalSentPackets != sentBefore;
        return OnServiceFailure(error, moved, batch, failures);
    }
    failures.idleInARow = 0;
    if (result == 0) {
        // ENet reads a bounded batch per call; a batch of acknowledgements alone gives no
        // event, yet more may wait on the socket
        return host->totalReceivedPackets == receivedBefore;
    }
    PeerPtr peer = PeerOf(event);
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: OnConnect(event, peer); break;
    case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event, peer, batch); break;
    case ENET_EVENT_TYPE_RECEIVE: OnReceive(event, peer, batch); break;
    case ENET_EVENT_TYPE_NONE: break;
    }
    return false;
}

// A datagram that the system refuses to send (a firewall rule, an unreachable address, a full
// device queue) is lost like any other, but ENet answers it with -1 and leaves the rest of that
// call undone: the other peers' datagrams and the reading of the socket. So a failure does not
// end the pass; only calls that keep failing without moving a datagram do (a broken socket).
bool TransportCore::OnServiceFailure(int error, bool moved, std::vector<PendingEvent>& batch, ServiceFailures& failures)
{
    failures.idleInARow = moved ? 0 : failures.idleInARow + 1;
    auto& reported = failures.reportedErrors;
    if (std::find(reported.begin(), reported.end(), error) == reported.end()) {
        reported.push_back(error);
        PendingEvent failure{PendingEvent::Kind::Error};
        failure.endPoint = ToEndPoint(host->address);
        failure.value = error;
        batch.push_back(std::move(failure));
    }
    return failures.idleInARow >= MaxIdleFailuresPerPoll;
}

void TransportCore::OnConnect(ENetEvent& event, const PeerPtr& peer)
{
    if (!settings.PacketThrottle)
        // it never narrows, and the first good round trip opens it fully again
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                     0);
    if (peer && peer->m_Outgoing) {
        // present the key; the server answers when its listener has decided
        std::vector<std::uint8_t> hello{HandshakeRequest};
        hello.insert(hello.end(), peer->m_ConnectData.begin(), peer->m_ConnectData.end());
        SendControl(event.peer, hello.data(), hello.size());
    } else if (!peer) {
        ApplyTimeouts(event.peer);
        auto incoming = std::make_shared<Peer>(nextPeerId++, ToEndPoint(event.peer->address), shared_from_this());
        incoming->m_Link = event.peer;
        incoming->m_PendingSinceMs = NowMs();
        event.peer->data = incoming.get();
        peers[incoming->Id] = incoming;
        AddPending(incoming);
    }
}

void TransportCore::OnDisconnect(const ENetEvent& event, const PeerPtr& peer, std::vector<PendingEvent>& batch)
{
    if (!peer) return;
    bool announced = peer->m_State == PeerState::Connected;
    Forget(peer);
    // a server never told its listener of a peer it did not let in
    if (!announced && !peer->m_Outgoing) return;
    PendingEvent gone{PendingEvent::Kind::Disconnected};
    gone.peer = peer;
    gone.info.Reason = ReasonOf(announced, event.data);
    batch.push_back(std::move(gone));
}

void TransportCore::OnReceive(ENetEvent& event, const PeerPtr& peer, std::vector<PendingEvent>& batch)
{
    PacketHandle packet(event.packet);
    if (!peer) return;
    if (event.channelID == ControlChannel) {
        if (packet->dataLength > 0) OnControlPacket(*packet, peer, batch);
        return;
    }
    if (peer->m_State != PeerState::Connected) return;
    PendingEvent received{PendingEvent::Kind::Receive};
    received.peer = peer;
    received.channel = event.channelID;
    received.packet = std::move(packet);
    batch.push_back(std::move(received));
}

void TransportCore::OnControlPacket(const ENetPacket& packet, const PeerPtr& peer, std::vector<PendingEvent>& batch)
{
    const PeerState state = peer->m_State;
    if (IsConnectionRequest(peer->m_Outgoing, state, packet.data[0])) {
        PendingEvent request{PendingEvent::Kind::Request};
        request.peer = peer;
        request.bytes.assign(packet.data + 1, packet.data + packet.dataLength);
        // a second request from the same peer is not judged again
        peer->m_RequestJudged = true;
        pending.Remove(peer->Id);
        batch.push_back(std::move(request));
    } else if (IsAcceptance(peer->m_Outgoing, state, packet.data[0])) {
        peer->m_State = PeerState::Connected;
        PendingEvent connected{PendingEvent::Kind::Connected};
        connected.peer = peer;
        batch.push_back(std::move(connected));
    }
}

bool TransportCore::ApplyDecision(const PeerPtr& peer, bool accepted)
{
    std::lock_guard guard(lock);
    ENetPeer* link = LinkOf(*peer);
    if (host == nullptr || link == nullptr) return false;
    if (!accepted) {
        enet_peer_disconnect(link, CodeRejected);
        Forget(peer);
        return false;
    }
    peer->m_State = PeerState::Connected;
    const std::uint8_t answer = HandshakeAccepted;
    SendControl(link, &answer, 1);
    return true;
}

void TransportCore::Housekeep(std::vector<PendingEvent>& latencies)
{
    std::int64_t now = NowMs();
    bool latencyDue = now - lastLatencyMs >= settings.LatencyUpdateIntervalMs;
    if (latencyDue) lastLatencyMs = now;
    std::vector<PeerPtr> expired;
    for (auto& [id, peer] : peers) {
        ENetPeer* link = LinkOf(*peer);
        if (link == nullptr) continue;
        peer->m_RoundTripMs = static_cast<int>(link->roundTripTime);
        if (peer->m_State == PeerState::Connected && latencyDue) {
            PendingEvent latency{PendingEvent::Kind::Latency};
            latency.peer = peer;
            latency.value = static_cast<int>(link->roundTripTime);
            latencies.push_back(std::move(latency));
        } else if (HandshakeExpired(peer->m_Outgoing, peer->m_State, peer->m_RequestJudged,
                                    now - peer->m_PendingSinceMs, settings.HandshakeTimeoutMs)) {
            expired.push_back(peer);
        }
    }
    for (auto& peer : expired) {
        enet_peer_disconnect_now(LinkOf(*peer), CodeUnheard);
        Forget(peer);
    }
    FlushLocked();
}

// --- the pass

void ReliableUdpTransport::PollEvents()
{
    // a local reference keeps the core alive through the pass even if the owner stops meanwhile
    std::shared_ptr<TransportCore> core = m_Core;
    std::exception_ptr firstError;

    TransportCore::ServiceFailures failures;
    for (int round = 0; round < core->settings.MaxEventsPerPoll; ++round) {
        std::vector<PendingEvent> batch;
        bool drained = false;
        {
            std::lock_guard guard(core->lock);
            if (core->host == nullptr) break;
            drained = core->ServiceOnce(batch, failures);
        }
        for (auto& event : batch) {
            if (event.kind == PendingEvent::Kind::Request) Decide(*core, m_Listener, event, firstError);
            else Deliver(m_Listener, event, firstError);
        }
        if (drained) break;
    }

    std::vector<PendingEvent> latencies;
    {
        std::lock_guard guard(core->lock);
        if (core->host != nullptr) core->Housekeep(latencies);
    }
    for (auto& event : latencies) Deliver(m_Listener, event, firstError);
    if (firstError) std::rethrow_exception(firstError);
}

bool ReliableUdpTransport::Send(const PeerPtr& peer, const std::uint8_t* data, std::size_t size, std::uint8_t channel,
                                DeliveryMethod method)
{
    if (!peer) return false;
    return peer->Send(data, size, channel, method);
}

bool ReliableUdpTransport::SendWithDeliveryEvent(const PeerPtr& peer, const std::vector<std::uint8_t>& bytes,
                                                 std::uint8_t channel, std::any userData)
{
    if (!peer || channel >= UserChannels) return false;
    std::lock_guard guard(m_Core->lock);
    ENetPeer* link = m_Core->LinkOf(*peer);
    if (m_Core->host == nullptr || link == nullptr || peer->m_State != PeerState::Connected) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return false;
    packet->userData = new DeliveryTicket{m_Core.get(), peer, link, std::move(userData)};
    packet->freeCallback = PacketFreed;
    if (enet_peer_send(link, channel, packet) != 0) {
        delete static_cast<DeliveryTicket*>(packet->userData);
        packet->userData = nullptr;
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void ReliableUdpTransport::SendToAll(const std::uint8_t* data, std::size_t size, std::uint8_t channel,
                                     DeliveryMethod method)
{
    if (channel >= UserChannels) return;
    std::lock_guard guard(m_Core->lock);
    if (m_Core->host == nullptr) return;
    // not enet_host_broadcast: that would reach peers whose request is not yet accepted
    ENetPacket* packet = nullptr;
    for (auto& [id, peer] : m_Core->peers) {
        ENetPeer* link = m_Core->LinkOf(*peer);
        if (link == nullptr || peer->m_State != PeerState::Connected) continue;
        if (packet == nullptr && (packet = enet_packet_create(data, size, FlagsOf(method))) == nullptr) return;
        enet_peer_send(link, channel, packet);
    }
    if (packet != nullptr && packet->referenceCount == 0) enet_packet_destroy(packet);
}

bool ReliableUdpTransport::SendUnconnectedMessage(const std::vector<std::uint8_t>& bytes, const EndPoint& target)
{
    std::lock_guard guard(m_Core->lock);
    ENetAddress address{};
    if (m_Core->host == nullptr || !ToAddress(target.Host, target.Port, address)) return false;
    std::vector<std::uint8_t> datagram(std::begin(DatagramMarker), std::end(DatagramMarker));
    datagram.insert(datagram.end(), bytes.begin(), bytes.end());
    ENetBuffer buffer;
    buffer.data = datagram.data();
    buffer.dataLength = datagram.size();
    return enet_socket_send(m_Core->host->socket, &address, &buffer, 1) == static_cast<int>(datagram.size());
}

void ReliableUdpTransport::Flush()
{
    std::lock_guard guard(m_Core->lock);
    if (m_Core->host != nullptr) m_Core->FlushLocked();
}

PeerPtr ReliableUdpTransport::GetPeerById(std::int32_t id) const
{
    std::lock_guard guard(m_Core->lock);
    auto found = m_Core->peers.find(id);
    return found == m_Core->peers.end() ? nullptr : found->second;
}

std::vector<PeerPtr> ReliableUdpTransport::ConnectedPeers() const
{
    std::lock_guard guard(m_Core->lock);
    std::vector<PeerPtr> connected;
    for (auto& [id, peer] : m_Core->peers)
        if (peer->m_State == PeerState::Connected) connected.push_back(peer);
    return connected;
}

std::size_t ReliableUdpTransport::ConnectedPeersCount() const
{
    std::lock_guard guard(m_Core->lock);
    return static_cast<std::size_t>(std::count_if(m_Core->peers.begin(), m_Core->peers.end(), [](const auto& entry) {
        return entry.second->m_State == PeerState::Connected;
    }));
}

std::size_t ReliableUdpTransport::PendingPeersCount() const
{
    std::lock_guard guard(m_Core->lock);
    return m_Core->pending.Count();
}

void ReliableUdpTransport::DisconnectPeer(const PeerPtr& peer)
{
    if (!peer) return;
    std::lock_guard guard(m_Core->lock);
    if (ENetPeer* link = m_Core->LinkOf(*peer)) enet_peer_disconnect(link, CodeClosed);
}

void ReliableUdpTransport::DisconnectPeerForce(const PeerPtr& peer)
{
    if (!peer) return;
    std::lock_guard guard(m_Core->lock);
    ENetPeer* link = m_Core->LinkOf(*peer);
    if (m_Core->host == nullptr || link == nullptr) return;
    bool announced = peer->m_State == PeerState::Connected || peer->m_Outgoing;
    if (peer->m_State == PeerState::Connected)
        for (int copy = 1; copy < DisconnectNotices; ++copy) m_Core->SendDisconnectNotice(link, CodeKicked);
    enet_peer_disconnect_now(link, CodeKicked);
    m_Core->Forget(peer);
    if (announced) {
        PendingEvent gone{PendingEvent::Kind::Disconnected};
        gone.peer = peer;
        gone.info.Reason = DisconnectReason::LocalClose;
        m_Core->queued.push_back(std::move(gone));
    }
}

void ReliableUdpTransport::DisconnectAll()
{
    std::vector<PeerPtr> all;
    {
        std::lock_guard guard(m_Core->lock);
        for (auto& [id, peer] : m_Core->peers) all.push_back(peer);
    }
    for (auto& peer : all) DisconnectPeerForce(peer);
}

void ReliableUdpTransport::Stop()
{
    std::lock_guard guard(m_Core->lock);
    if (m_Core->host == nullptr) return;
    std::vector<PeerPtr> all;
    for (auto& [id, peer] : m_Core->peers) all.push_back(peer);
    for (auto& peer : all) {
        if (ENetPeer* link = m_Core->LinkOf(*peer)) enet_peer_disconnect_now(link, CodeClosed);
        m_Core->Forget(peer);
    }
    enet_host_flush(m_Core->host);
    enet_host_destroy(m_Core->host);
    m_Core->host = nullptr;
    m_Core->queued.clear();
}

} // namespace Engine::Transport
