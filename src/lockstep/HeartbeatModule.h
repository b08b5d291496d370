// The module that drops silent peers: every RS_HeartBeat stamps its peer's last-seen time, a
// checker thread finds peers silent for longer than the limit, and the poll thread disconnects
// them. Peers are tracked from their first heartbeat on.
//
// Make it before the service starts: its constructor adds its listeners to the buses, which are
// not locked against the poll thread (see EventMgr.h).
#pragma once

#include "lockstep/BaseModule.h"
#include "lockstep/ConcurrentQueue.h"
#include "lockstep/NetMessageEvt.h"
#include "net/NetActionEvent.h"
#include "net/RequestMessageId.h"
#include "platform/transport/Peer.h"

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Synchronize::Game::Lockstep::Service::Modules {

class HeartbeatModule : public BaseModule {
public:
    using Clock = std::chrono::steady_clock;

    // Listens for heartbeats, disconnects and poll passes on the buses, and starts the checker;
    // call it before app starts polling.
    HeartbeatModule(Core::BaseApplication* app, double heartBeatDetectSecs);
    ~HeartbeatModule() override;

    // Stamps the sender's last-seen time.
    void OnHeartBeat(Event::NetMessageEvt evt);
    // Forgets a peer that left and writes "OnPeerDisconnectedEvent HeartbeatModule".
    void OnPeerDisconnectedEvent(Engine::Transport::PeerPtr netPeer);
    // Disconnects the peers the checker found silent; runs on the poll thread after each pass.
    void OnCallCustomEventAfterPollNetMessage(std::any obj);
    // Ends the checker, leaves the buses and drops the table and the queue.
    void Dispose() override;

    // Number of peers tracked now.
    std::size_t TrackedPeerCount() const;

private:
    void CheckLoop();
    void CheckPass();

    ConcurrentQueue<std::int32_t> _queueDisconnectPeers;
    double _heartBeatDetectSecs;
    std::map<std::int32_t, Clock::time_point> _dtPeerHeartBeat;
    mutable std::mutex m_TableLock;

    std::atomic<bool> m_Disposed{false};
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    std::thread m_Checker;
};

} // namespace Synchronize::Game::Lockstep::Service::Modules
