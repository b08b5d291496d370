// Round trips through the room service against a raw ENet echo server.
//
// One client host holds N peers and is polled continuously on a thread of its own. Every
// iteration each peer sends one key-frame envelope and waits for its copy to come back:
// - "Framework": the sample room service (rooms of one, so the relay goes back to the sender
//   alone): the transport, envelope decode, the bus keyed by RequestMessageId, the heartbeat
//   module's listeners, a fresh RS_SyncKeyframes envelope;
// - "RawEnet": a plain ENet host that sends every packet straight back, polled the same way
//   (drain, then 15 ms of sleep), speaking only the connection handshake of our transport.
// Counters: round-trip percentiles in ms and the server thread's CPU time per message.
#include "RoomService.h"

#include "events/EventMgr.h"
#include "lockstep/BaseApplication.h"
#include "lockstep/BaseModule.h"
#include "net/FrameCommand.h"
#include "net/PtKeyFrameCollection.h"
#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"
#include "platform/transport/ReliableUdpTransport.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <time.h>

namespace {

using namespace Engine::Transport;
using Clock = std::chrono::steady_clock;
using Synchronize::Game::Lockstep::Service::Core::BaseApplication;
using Synchronize::Game::Lockstep::Service::Core::NetActionEvent;

std::int64_t ThreadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct QuietLogger : ILogger {
    void Log(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string&) override {}
};

// The same bytes for both servers: an RS_SyncClientKeyframes envelope of one frame command.
std::vector<std::uint8_t> Payload()
{
    Net::Pt::PtKeyFrameCollection frames;
    frames.FrameIdx = 1;
    frames.KeyFrames.emplace_back(Synchronize::Game::Lockstep::Frame::FrameCommand::SYNC_MOVE, 7,
                                  std::vector<std::uint8_t>(8, 0x5A));
    return Net::PtMessagePackage::Write(Net::PtMessagePackage::Build(
        Net::ServiceImpl::RequestMessageId::RS_SyncClientKeyframes, Net::Pt::PtKeyFrameCollection::Write(frames)));
}

// A plain ENet echo server; channel 4 answers the transport's handshake.
class RawEchoServer {
public:
    RawEchoServer()
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        m_Host = enet_host_create(&address, 4095, ReliableUdpTransport::UserChannels + 1, 0, 0);
        // the same socket buffers as the transport's
        enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_RCVBUF, TransportSettings{}.SocketBufferBytes);
        enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_SNDBUF, TransportSettings{}.SocketBufferBytes);
        ENetAddress bound{};
        enet_socket_get_address(m_Host->socket, &bound);
        Port = bound.port;
        m_Thread = std::thread([this] { Loop(); });
    }
    ~RawEchoServer()
    {
        m_Running = false;
        m_Thread.join();
        enet_host_destroy(m_Host);
    }
    std::uint16_t Port = 0;
    std::atomic<std::int64_t> CpuNanos{0};
    std::atomic<std::uint64_t> Messages{0};

private:
    void Loop()
    {
        while (m_Running) {
            ENetEvent event;
            // drain as the transport does: until a call neither gives an event nor reads a datagram
            for (;;) {
                enet_uint32 receivedBefore = m_Host->totalReceivedPackets;
                int result = enet_host_service(m_Host, &event, 0);
                if (result < 0 || (result == 0 && m_Host->totalReceivedPackets == receivedBefore)) break;
                if (result == 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
                if (event.channelID == ReliableUdpTransport::UserChannels) {
                    std::uint8_t accepted = 2;
                    enet_peer_send(event.peer, event.channelID,
                                   enet_packet_create(&accepted, 1, ENET_PACKET_FLAG_RELIABLE));
                    enet_packet_destroy(event.packet);
                } else {
                    enet_peer_send(event.peer, event.channelID, event.packet); // the same packet goes back
                    ++Messages;
                }
            }
            enet_host_flush(m_Host);
            CpuNanos = ThreadCpuNanos();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    ENetHost* m_Host = nullptr;
    std::atomic<bool> m_Running{true};
    std::thread m_Thread;
};

// The room service with its poll thread's CPU clock read after every pass.
class FrameworkServer {
public:
    FrameworkServer()
    {
        BaseApplication::Logger = std::make_shared<QuietLogger>();
        Stagehand::Room::RoomSettings settings;
        settings.ConnectionKey = "bench";
        settings.RoomSize = 1;
        settings.HeartbeatSecs = 3600;
        m_Service = BaseApplication::Create<Stagehand::Room::RoomService>("bench", settings);
        Bus::AddListener(NetActionEvent::CallCustomEvent, m_Probe);
        m_Service->StartServer(0, "127.0.0.1");
        Port = m_Service->GetNetManager()->LocalPort();
    }
    ~FrameworkServer()
    {
        m_Service->ShutDown();
        m_Service->Dispose();
        Bus::RemoveListener(NetActionEvent::CallCustomEvent, m_Probe);
    }
    std::uint16_t Port = 0;
    std::atomic<std::int64_t> CpuNanos{0};
    std::uint64_t MessagesNow() const { return m_Service->RelayedFrames(); }

private:
    using Bus = Synchronize::Game::Lockstep::Evt::EventMgr<NetActionEvent, std::any>;
    Bus::Action m_Probe = Bus::Action::FromCallable([this](std::any) { CpuNanos = ThreadCpuNanos(); });
    std::shared_ptr<Stagehand::Room::RoomService> m_Service;
};

// N peers on one client host, polled continuously; records each peer's round trip.
class Swarm : public ITransportListener {
public:
    Swarm(int peers, std::uint16_t port, const std::string& key) : m_SendTimes(static_cast<std::size_t>(peers))
    {
        TransportSettings settings;
        settings.MaxPeers = static_cast<std::size_t>(peers);
        m_Client = std::make_unique<ReliableUdpClient>(*this, settings);
        m_Client->Start();
        for (int i = 0; i < peers; ++i)
            m_Peers.push_back(m_Client->Connect("127.0.0.1", port, {key.begin(), key.end()}));
        m_Thread = std::thread([this] {
            while (m_Running) {
                m_Client->PollEvents();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (m_Connected < peers && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Swarm() override
    {
        m_Running = false;
        m_Thread.join();
        m_Client->Stop();
    }
    bool AllConnected() const { return m_Connected.load() == static_cast<int>(m_Peers.size()); }

    // Every peer sends the payload once; waits until every copy is back (10 s at most).
    bool Round(const std::vector<std::uint8_t>& payload)
    {
        m_Returned = 0;
        for (std::size_t i = 0; i < m_Peers.size(); ++i) {
            m_SendTimes[i] = Clock::now();
            m_Peers[i]->Send(payload, 0, DeliveryMethod::ReliableInOrder);
        }
        m_Client->Flush();
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (m_Returned.load() < m_Peers.size() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        return m_Returned.load() == m_Peers.size();
    }
    std::vector<double> TakeRoundTrips()
    {
        std::lock_guard guard(m_Lock);
        return std::move(m_RoundTripsMs);
    }

private:
    void OnPeerConnected(const PeerPtr&) override { ++m_Connected; }
    void OnPeerDisconnected(const PeerPtr&, const DisconnectInfo&) override {}
    void OnNetworkError(const EndPoint&, int) override {}
    void OnNetworkReceive(const PeerPtr& peer, PacketReader&, std::uint8_t, DeliveryMethod) override
    {
        // client peer ids count from 1 in connect order
        double ms = std::chrono::duration<double, std::milli>(Clock::now() -
                                                              m_SendTimes[static_cast<std::size_t>(peer->Id - 1)])
                        .count();
        {
            std::lock_guard guard(m_Lock);
            m_RoundTripsMs.push_back(ms);
        }
        ++m_Returned;
    }
    void OnNetworkReceiveUnconnected(const EndPoint&, PacketReader&, UnconnectedMessageType) override {}
    void OnNetworkLatencyUpdate(const PeerPtr&, int) override {}
    void OnConnectionRequest(ConnectionRequest& request) override { request.Reject(); }
    void OnMessageDelivered(const PeerPtr&, const std::any&) override {}

    std::unique_ptr<ReliableUdpClient> m_Client;
    std::vector<PeerPtr> m_Peers;
    std::vector<Clock::time_point> m_SendTimes;
    std::atomic<int> m_Connected{0};
    std::atomic<std::size_t> m_Returned{0};
    std::atomic<bool> m_Running{true};
    std::mutex m_Lock;
    std::vector<double> m_RoundTripsMs;
    std::thread m_Thread;
};

double Percentile(std::vector<double>& values, double share)
{
    std::sort(values.begin(), values.end());
    std::size_t rank = static_cast<std::size_t>(share * static_cast<double>(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

template <class Server>
void RunRounds(benchmark::State& state, Server& server, const std::string& key,
               const std::function<std::uint64_t()>& messages)
{
    int peers = static_cast<int>(state.range(0));
    Swarm swarm(peers, server.Port, key);
    if (!swarm.AllConnected()) {
        state.SkipWithError("not every peer connected");
        return;
    }
    auto payload = Payload();
    swarm.Round(payload); // warm-up
    swarm.TakeRoundTrips();
    std::int64_t cpuBefore = server.CpuNanos.load();
    std::uint64_t messagesBefore = messages();
    for (auto _ : state) {
        if (!swarm.Round(payload)) {
            state.SkipWithError("a round trip did not come back");
            return;
        }
    }
    // one more pass so the server's CPU stamp covers the last round
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    double cpuPerMessageUs = static_cast<double>(server.CpuNanos.load() - cpuBefore) / 1000.0 /
                             static_cast<double>(messages() - messagesBefore);
    auto rtt = swarm.TakeRoundTrips();
    state.counters["rtt_p50_ms"] = Percentile(rtt, 0.50);
    state.counters["rtt_p99_ms"] = Percentile(rtt, 0.99);
    state.counters["rtt_max_ms"] = rtt.back();
    double sum = 0;
    for (double v : rtt) sum += v;
    state.counters["rtt_mean_ms"] = sum / static_cast<double>(rtt.size());
    state.counters["server_cpu_us_per_msg"] = cpuPerMessageUs;
}

void Framework(benchmark::State& state)
{
    FrameworkServer server;
    RunRounds(state, server, "bench", [&] { return server.MessagesNow(); });
}

void RawEnet(benchmark::State& state)
{
    RawEchoServer server;
    RunRounds(state, server, "", [&] { return server.Messages.load(); });
}

// side by side for each peer count, so both see the same machine state
const int Registered = [] {
    for (int peers : {1, 100, 1000}) {
        int rounds = peers == 1000 ? 40 : 100;
        benchmark::RegisterBenchmark("Framework", Framework)
            ->Arg(peers)
            ->Iterations(rounds)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawEnet", RawEnet)
            ->Arg(peers)
            ->Iterations(rounds)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
