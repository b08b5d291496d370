// The service application: construction steps, the poll loop and the transport handlers.
#include "lockstep/BaseApplication.h"

#include "events/EventMgr.h"
#include "lockstep/BaseModule.h"
#include "platform/core/base/TypeName.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <typeinfo>

namespace Synchronize::Game::Lockstep::Service::Core {

using namespace Engine::Transport;
using Evt::EventMgr;

// Runs a service from set-up to shutdown. Construct builds the event slots and the server,
// StartServer opens the port and starts the poll thread, and ShutDown ends that thread before it
// takes the transport apart. In a pass the transport calls a slot, the slot calls a virtual
// handler, and the base handler raises the event on the bus for its data type. m_NetworkLock
// guards the two transport pointers, and _networkState ends the loop. Construct runs once, so a
// service that was shut down cannot start again.
LoggerSlot BaseApplication::Logger;

namespace {

std::string Demangled(const std::type_info& type)
{
    std::string name = Engine::TypeName(type);
    // the framework writes type names with dots between namespace parts
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

} // namespace

BaseApplication::BaseApplication(std::string key) : m_ApplicationKey(std::move(key))
{
    // ShutDown clears this slot, so the host must assign it again before it makes another service.
    if (!Logger.load())
        throw Engine::InvalidOperationException("BaseApplication.Logger must be assigned before a service is made");
}

BaseApplication::~BaseApplication()
{
    // In a destructor this virtual call reaches BaseApplication's own ShutDown, since the derived
    // part is already gone.
    if (m_Network || m_PollThread.joinable()) ShutDown();
    if (m_PollThread.joinable()) {
        // only left joinable when ShutDown ran on the poll thread itself
        if (m_PollThread.get_id() == std::this_thread::get_id()) m_PollThread.detach();
        else m_PollThread.join();
    }
}

std::string BaseApplication::FullTypeName() const { return Demangled(typeid(*this)); }

void BaseApplication::Construct()
{
    // StartServer calls this too, so the flag keeps SetUp and the transport from being run or made
    // twice.
    if (m_Constructed) return;
    m_Constructed = true;
    LogInfo("Application [" + FullTypeName() + "] Initialize ApplicationKey:" + m_ApplicationKey + ".");
    SetUp();
    LogInfo("Application has Setup.");

    // The slots hold a plain this and do not keep the service alive, so polling must end before
    // the service is destroyed.
    auto listener = std::make_shared<TransportEventSlots>();
    // each slot calls the virtual handler, so a service's override receives the event
    listener->ConnectionRequestEvent = [this](ConnectionRequest& request) { OnConnectionRequestEvent(request); };
    listener->DeliveryEvent = [this](const PeerPtr& peer, const std::any& userData) {
        OnDeliveryEvent(peer, userData);
    };
    listener->NetworkErrorEvent = [this](const EndPoint& endPoint, int error) { OnNetworkErrorEvent(endPoint, error); };
    listener->NetworkLatencyUpdateEvent = [this](const PeerPtr& peer, int latency) {
        OnNetworkLatencyUpdateEvent(peer, latency);
    };
    listener->NetworkReceiveEvent = [this](const PeerPtr& peer, PacketReader& reader, std::uint8_t,
                                           DeliveryMethod method) { OnNetworkReceiveEvent(peer, reader, method); };
    listener->NetworkReceiveUnconnectedEvent = [this](const EndPoint& remote, PacketReader& reader,
                                                      UnconnectedMessageType type) {
        OnNetworkReceiveUnconnectedEvent(remote, reader, type);
    };
    listener->PeerConnectedEvent = [this](const PeerPtr& peer) { OnPeerConnectedEvent(peer); };
    listener->PeerDisconnectedEvent = [this](const PeerPtr& peer, const DisconnectInfo& info) {
        OnPeerDisconnectedEvent(peer, info);
    };
    std::lock_guard guard(m_NetworkLock);
    m_NetListener = listener;
    m_Network = std::make_shared<ReliableUdpServer>(*listener, NetworkSettings());
}

std::shared_ptr<ReliableUdpServer> BaseApplication::GetNetManager() const
{
    std::lock_guard guard(m_NetworkLock);
    return m_Network;
}

bool BaseApplication::StartServer(std::int32_t port, const std::string& bindHost)
{
    Construct();
    m_Port = port;
    auto network = GetNetManager();
    if (!network) {
        LogError("Server [" + FullTypeName() + "] cannot launch at port:" + std::to_string(port) +
                 ": it has been shut down.");
        return false;
    }
    if (m_PollThread.joinable()) {
        LogError("Server [" + FullTypeName() + "] is already running.");
        return false;
    }
    // The range test comes first because the cast would wrap: 65537 would become port 1. Port 0
    // passes.
    if (port < 0 || port > 65535 || !network->Start(static_cast<std::uint16_t>(port), bindHost)) {
        std::string reason = port < 0 || port > 65535 ? "port out of range" : network->LastError();
        LogError("Server [" + FullTypeName() + "] failed to launch at port:" + std::to_string(port) + ": " + reason +
                 ".");
        return false;
    }
    // Must be true before the thread starts, or PollEvent could leave its loop at the first test.
    _networkState = true;
    m_PollThread = std::thread([this] { PollEvent(); });
    LogInfo("Server [" + FullTypeName() + "] has launched at port:" + std::to_string(port) + " Success.");
    return true;
}

void BaseApplication::PollEvent()
{
    LogInfo("Start poll at ThreadId:" + std::to_string(static_cast<long>(::syscall(SYS_gettid))) + ".");
    while (_networkState) {
        std::shared_ptr<ReliableUdpServer> network;
        std::shared_ptr<TransportEventSlots> listener; // the transport calls it: keep both for the pass
        {
            // The lock is released before the poll, because a handler may call GetNetManager or
            // ShutDown, which take this same non-recursive mutex.
            std::lock_guard guard(m_NetworkLock);
            network = m_Network;
            listener = m_NetListener;
        }
        if (!network) break;
        // a failing listener costs its own event only; the service keeps polling
        try {
            network->PollEvents();
        } catch (const std::exception& error) {
            LogError(std::string("PollEvent: a transport handler failed: ") + error.what());
        } catch (...) {
            LogError("PollEvent: a transport handler failed.");
        }
        // A handler may have called ShutDown during the poll, and then no custom event is raised.
        if (!_networkState) break;
        try {
            CallCustomEvent();
        } catch (const std::exception& error) {
            LogError(std::string("PollEvent: a CallCustomEvent listener failed: ") + error.what());
        } catch (...) {
            LogError("PollEvent: a CallCustomEvent listener failed.");
        }
        // Sleeps up to 15 ms, so the loop makes at most about 66 passes a second. The condition is
        // tested before sleeping, so a stop that came earlier is not missed.
        std::unique_lock wait(m_WakeLock);
        m_Wake.wait_for(wait, std::chrono::milliseconds(15), [this] { return !_networkState.load(); });
    }
}

// Can be called repeatedly: Create's deleter runs it and the destructor's ShutDown may run it
// again, when the joined thread is no longer joinable.
void BaseApplication::StopPolling()
{
    {
        // Changing the flag under the lock keeps it from falling between the poll thread's test
        // and its sleep, where the wake-up would be lost.
        std::lock_guard wake(m_WakeLock);
        _networkState = false;
    }
    m_Wake.notify_all();
    // from another thread, wait for the pass in progress so that no handler runs after this;
    // from a handler on the poll thread the loop ends when the handler returns
    if (m_PollThread.joinable() && m_PollThread.get_id() != std::this_thread::get_id()) m_PollThread.join();
}

void BaseApplication::ShutDown()
{
    StopPolling();

    std::shared_ptr<ReliableUdpServer> network;
    std::shared_ptr<TransportEventSlots> listener;
    {
        std::lock_guard guard(m_NetworkLock);
        // Moving both pointers out lets the slow work below run unlocked, and a second call finds
        // them null and does nothing more.
        network = std::move(m_Network);
        listener = std::move(m_NetListener);
    }
    // Cleared before the disconnects, so that these do not reach the service's handlers.
    if (listener) listener->ClearAll();
    if (network) {
        network->DisconnectAll();
        network->Stop();
    }
    if (listener || network) {
        // Logged first, because the next line removes the sink. The slot is static, so other
        // services and modules lose it too.
        LogInfo("ShutDown");
        Logger.store(nullptr);
    }
}

// Does not stop polling, so call ShutDown first: modules take their listeners off unlocked buses.
// The module call is static and not limited to modules this service added.
void BaseApplication::Dispose()
{
    m_ApplicationKey.clear();
    m_ConfigMaps.clear();
    Modules::BaseModule::RemoveAllModules();
}

void BaseApplication::AddModule(std::shared_ptr<Modules::BaseModule> module)
{
    if (!module) throw Engine::ArgumentNullException("module");
    const Modules::BaseModule& concrete = *module;
    // Gives the module's most derived type, read before the pointer is moved away.
    std::string name = Demangled(typeid(concrete));
    Modules::BaseModule::AddModule(std::move(module));
    LogInfo("AddModule [" + name + "] Success.");
}

void BaseApplication::LogInfo(const std::string& message)
{
    // The check and the write use one loaded copy, so a ShutDown in between cannot make it null.
    // Without a sink the line is dropped.
    if (auto logger = Logger.load()) logger->Log(message);
}

void BaseApplication::LogError(const std::string& message)
{
    if (auto logger = Logger.load()) logger->LogError(message);
}

void BaseApplication::CallCustomEvent()
{
    // The data type selects the bus, so a listener for this key must be added to the std::any bus
    // to hear it.
    EventMgr<NetActionEvent, std::any>::TriggerEvent(NetActionEvent::CallCustomEvent, std::any());
}

void BaseApplication::OnPeerDisconnectedEvent(const PeerPtr& peer, const DisconnectInfo&)
{
    EventMgr<NetActionEvent, PeerPtr>::TriggerEvent(NetActionEvent::PeerDisconnectedEvent, peer);
}

void BaseApplication::OnPeerConnectedEvent(const PeerPtr& peer)
{
    EventMgr<NetActionEvent, PeerPtr>::TriggerEvent(NetActionEvent::PeerConnectedEvent, peer);
}

void BaseApplication::OnNetworkReceiveUnconnectedEvent(const EndPoint& remoteEndPoint, PacketReader&,
                                                       UnconnectedMessageType)
{
    EventMgr<NetActionEvent, EndPoint>::TriggerEvent(NetActionEvent::NetworkReceiveUnconnectedEvent, remoteEndPoint);
}

// Bus listeners learn only which peer sent something. A service that needs the packet or the
// delivery method must override this, and call the base version if the bus should still hear of
// it.
void BaseApplication::OnNetworkReceiveEvent(const PeerPtr& peer, PacketReader&, DeliveryMethod)
{
    EventMgr<NetActionEvent, PeerPtr>::TriggerEvent(NetActionEvent::NetworkReceiveEvent, peer);
}

void BaseApplication::OnNetworkLatencyUpdateEvent(const PeerPtr& peer, int)
{
    EventMgr<NetActionEvent, PeerPtr>::TriggerEvent(NetActionEvent::NetworkLatencyUpdateEvent, peer);
}

void BaseApplication::OnNetworkErrorEvent(const EndPoint& endPoint, int)
{
    EventMgr<NetActionEvent, EndPoint>::TriggerEvent(NetActionEvent::NetworkErrorEvent, endPoint);
}

void BaseApplication::OnDeliveryEvent(const PeerPtr& peer, const std::any&)
{
    EventMgr<NetActionEvent, PeerPtr>::TriggerEvent(NetActionEvent::DeliveryEvent, peer);
}

// Passed as a pointer so that all listeners act on the one request instead of copies. Nothing here
// keeps it alive after the call, so listeners should not store it.
void BaseApplication::OnConnectionRequestEvent(ConnectionRequest& request)
{
    EventMgr<NetActionEvent, ConnectionRequest*>::TriggerEvent(NetActionEvent::ConnectionRequestEvent, &request);
}

} // namespace Synchronize::Game::Lockstep::Service::Core
