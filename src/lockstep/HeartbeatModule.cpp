// The heartbeat module: the last-seen table, the checker thread and the draining on the poll
// thread. Elapsed time is measured on the steady clock, so that a change of the wall clock
// neither drops every peer nor keeps silent ones.
#include "lockstep/HeartbeatModule.h"

#include "events/EventMgr.h"
#include "lockstep/BaseApplication.h"

#include <vector>

namespace Synchronize::Game::Lockstep::Service::Modules {

using Core::NetActionEvent;
using Engine::Transport::PeerPtr;
using Evt::EventMgr;
using Net::ServiceImpl::RequestMessageId;

// Links the checker thread and the poll thread through a table and a queue. Heartbeats stamp the
// peer's id in _dtPeerHeartBeat, CheckPass moves overdue ids from there into
// _queueDisconnectPeers, and the CallCustomEvent handler empties that queue and disconnects the
// peers, so the checker itself never touches the transport. m_TableLock guards the table, while
// the queue has its own lock. Once m_Disposed is set the handlers return early, and Dispose ends
// the checker before it removes the listeners and clears the data.
HeartbeatModule::HeartbeatModule(Core::BaseApplication* app, double heartBeatDetectSecs)
    : BaseModule(app), _heartBeatDetectSecs(heartBeatDetectSecs)
{
    EventMgr<RequestMessageId, Event::NetMessageEvt>::AddListener(RequestMessageId::RS_HeartBeat,
                                                                  {this, &HeartbeatModule::OnHeartBeat});
    EventMgr<NetActionEvent, PeerPtr>::AddListener(NetActionEvent::PeerDisconnectedEvent,
                                                   {this, &HeartbeatModule::OnPeerDisconnectedEvent});
    EventMgr<NetActionEvent, std::any>::AddListener(NetActionEvent::CallCustomEvent,
                                                    {this, &HeartbeatModule::OnCallCustomEventAfterPollNetMessage});
    // Started last, when every member the loop uses has been initialised.
    m_Checker = std::thread([this] { CheckLoop(); });
}

// Destroying a std::thread that is still joinable terminates the process, so the checker has to be
// ended here if nobody called Dispose earlier.
HeartbeatModule::~HeartbeatModule() { Dispose(); }

void HeartbeatModule::OnHeartBeat(Event::NetMessageEvt evt)
{
    if (m_Disposed || !evt.Peer()) return;
    std::lock_guard guard(m_TableLock);
    _dtPeerHeartBeat[evt.Peer()->Id] = Clock::now();
}

void HeartbeatModule::OnPeerDisconnectedEvent(PeerPtr netPeer)
{
    if (m_Disposed) return;
    {
        // The inner block releases the table lock before Log runs, so a slow logger does not hold
        // up the checker.
        std::lock_guard guard(m_TableLock);
        if (netPeer) _dtPeerHeartBeat.erase(netPeer->Id);
    }
    Log("OnPeerDisconnectedEvent HeartbeatModule");
}

void HeartbeatModule::OnCallCustomEventAfterPollNetMessage(std::any)
{
    if (m_Disposed) return;
    while (auto id = _queueDisconnectPeers.TryDequeue()) {
        Log("Remove PeerId:" + std::to_string(*id));
        auto network = GetNetManager();
        // Without a transport the id is dropped, and the loop still empties the queue.
        if (!network) continue;
        // The peer may have left since its id was queued, so it is looked up again and skipped
        // when not found.
        if (auto peer = network->GetPeerById(*id)) network->DisconnectPeerForce(peer);
    }
}

void HeartbeatModule::CheckPass()
{
    std::lock_guard guard(m_TableLock);
    auto now = Clock::now();
    // Walking a copy of the ids lets the loop erase table entries without invalidating its own
    // iteration. The walk is backwards: if 3 and 7 are both overdue, 7 is queued first.
    std::vector<std::int32_t> ids;
    ids.reserve(_dtPeerHeartBeat.size());
    for (const auto& entry : _dtPeerHeartBeat) ids.push_back(entry.first);
    for (auto at = ids.rbegin(); at != ids.rend(); ++at) {
        auto found = _dtPeerHeartBeat.find(*at);
        if (found == _dtPeerHeartBeat.end()) continue;
        double silentSecs = std::chrono::duration<double>(now - found->second).count();
        // The limit itself still passes. With a limit of 5 s and checks at 4.9 s and 5.4 s of
        // silence, the peer is queued at the second one.
        if (silentSecs > _heartBeatDetectSecs) {
            _queueDisconnectPeers.Enqueue(*at);
            // Without the erase, the next pass would queue the same id again.
            _dtPeerHeartBeat.erase(found);
        }
    }
}

void HeartbeatModule::CheckLoop()
{
    while (!m_Disposed) {
        CheckPass();
        std::unique_lock wait(m_WakeLock);
        // The predicate ends the wait at once on Dispose and ignores spurious wake-ups.
        m_Wake.wait_for(wait, std::chrono::milliseconds(500), [this] { return m_Disposed.load(); });
    }
}

void HeartbeatModule::Dispose()
{
    {
        // The flag changes under the lock that the checker holds while testing it. Otherwise the
        // notify could fall between that test and the wait, and the join would last until the 500
        // ms run out.
        std::lock_guard wake(m_WakeLock);
        if (m_Disposed.exchange(true)) return;
    }
    m_Wake.notify_all();
    if (m_Checker.joinable()) {
        // A thread cannot join itself, so a Dispose that runs on the checker detaches it instead.
        if (m_Checker.get_id() == std::this_thread::get_id()) m_Checker.detach();
        else m_Checker.join();
    }
    // leave the buses, so that a disposed (and later destroyed) module is never called
    EventMgr<RequestMessageId, Event::NetMessageEvt>::RemoveListener(RequestMessageId::RS_HeartBeat,
                                                                     {this, &HeartbeatModule::OnHeartBeat});
    EventMgr<NetActionEvent, PeerPtr>::RemoveListener(NetActionEvent::PeerDisconnectedEvent,
                                                      {this, &HeartbeatModule::OnPeerDisconnectedEvent});
    EventMgr<NetActionEvent, std::any>::RemoveListener(NetActionEvent::CallCustomEvent,
                                                       {this, &HeartbeatModule::OnCallCustomEventAfterPollNetMessage});
    {
        std::lock_guard guard(m_TableLock);
        _dtPeerHeartBeat.clear();
    }
    _queueDisconnectPeers.Clear();
}

std::size_t HeartbeatModule::TrackedPeerCount() const
{
    std::lock_guard guard(m_TableLock);
    return _dtPeerHeartBeat.size();
}

} // namespace Synchronize::Game::Lockstep::Service::Modules
