// The base of every lockstep service: owns one reliable-UDP server, polls it on a thread of
// its own and raises each transport event on the keyed event bus, keyed by NetActionEvent.
//
// Make services with Create<T>(...), which runs the construction steps (the two log lines,
// SetUp, the listener and the transport) once the derived object exists, so that an override
// of SetUp is the one that runs.
#pragma once

#include "lockstep/LoggerSlot.h"
#include "net/NetActionEvent.h"
#include "platform/core/base/Exceptions.h"
#include "platform/core/base/ILogger.h"
#include "platform/transport/ReliableUdpTransport.h"
#include "platform/transport/TransportEventSlots.h"

#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Synchronize::Game::Lockstep::Service::Modules {
class BaseModule;
}

namespace Synchronize::Game::Lockstep::Service::Core {

class BaseApplication {
public:
    // The log sink of every application and module; the host assigns it before the first
    // service is made, ShutDown clears it. It is read on the poll and checker threads while
    // another thread may replace it: take it with Logger.load() and write through that copy.
    static LoggerSlot Logger;

    // Makes a service and runs its construction steps; throws InvalidOperationException when
    // Logger is unassigned. The last owner's release shuts the service down before the derived
    // part is destroyed, so that the poll thread never calls into a half-destroyed service.
    template <class T, class... Args>
    static std::shared_ptr<T> Create(Args&&... args)
    {
        std::shared_ptr<T> made(new T(std::forward<Args>(args)...), [](T* service) {
            static_cast<BaseApplication*>(service)->StopPolling();
            delete service;
        });
        static_cast<BaseApplication&>(*made).Construct();
        return made;
    }

    virtual ~BaseApplication();
    BaseApplication(const BaseApplication&) = delete;
    BaseApplication& operator=(const BaseApplication&) = delete;

    // The port given to the last StartServer.
    std::int32_t Port() const { return m_Port; }

    // Starts listening on port and polling on a thread of its own; writes the launch line.
    // False, with an error line, when the transport could not start (no polling then).
    virtual bool StartServer(std::int32_t port, const std::string& bindHost = "0.0.0.0");
    // Ends polling (waiting for a pass in progress when called from another thread), clears
    // the listener's slots, disconnects every peer, stops and drops the transport.
    virtual void ShutDown();
    // Drops the key and the configuration and removes every registered module.
    virtual void Dispose();

    // Stores data under key, replacing an earlier value.
    void AddConfigElement(const std::string& key, std::any data) { m_ConfigMaps[key] = std::move(data); }
    // The value under key as T; none when absent or empty; InvalidCastException for another type.
    template <class T>
    std::optional<T> GetConfigElement(const std::string& key) const
    {
        auto found = m_ConfigMaps.find(key);
        if (found == m_ConfigMaps.end() || !found->second.has_value()) return std::nullopt;
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        throw Engine::InvalidCastException("Config element " + key + " is not of the requested type");
    }
    // The key given at construction.
    const std::string& GetApplicationKey() const { return m_ApplicationKey; }
    // The transport (null after ShutDown).
    std::shared_ptr<Engine::Transport::ReliableUdpServer> GetNetManager() const;
    // True while the poll loop is meant to run.
    bool IsRunning() const { return _networkState.load(); }
    // The full type name of this service, dots between namespace parts.
    std::string FullTypeName() const;

protected:
    explicit BaseApplication(std::string key);

    virtual void OnPeerDisconnectedEvent(const Engine::Transport::PeerPtr& peer,
                                         const Engine::Transport::DisconnectInfo& disconnectInfo);
    virtual void OnPeerConnectedEvent(const Engine::Transport::PeerPtr& peer);
    virtual void OnNetworkReceiveUnconnectedEvent(const Engine::Transport::EndPoint& remoteEndPoint,
                                                  Engine::Transport::PacketReader& reader,
                                                  Engine::Transport::UnconnectedMessageType messageType);
    virtual void OnNetworkReceiveEvent(const Engine::Transport::PeerPtr& peer, Engine::Transport::PacketReader& reader,
                                       Engine::Transport::DeliveryMethod deliveryMethod);
    virtual void OnNetworkLatencyUpdateEvent(const Engine::Transport::PeerPtr& peer, int latency);
    virtual void OnNetworkErrorEvent(const Engine::Transport::EndPoint& endPoint, int socketError);
    virtual void OnDeliveryEvent(const Engine::Transport::PeerPtr& peer, const std::any& userData);
    virtual void OnConnectionRequestEvent(Engine::Transport::ConnectionRequest& request);

    // Runs on the poll thread after every pass; raises CallCustomEvent.
    virtual void CallCustomEvent();
    // A hook for services, run once during construction.
    virtual void SetUp() {}
    // The settings the service's transport is made with, read once during construction after
    // SetUp; the transport's own defaults unless a service says otherwise.
    virtual Engine::Transport::TransportSettings NetworkSettings() const { return {}; }
    // Registers the module and writes "AddModule [{0}] Success.".
    void AddModule(std::shared_ptr<Modules::BaseModule> module);

    // Lines through Logger, when one is assigned.
    static void LogInfo(const std::string& message);
    static void LogError(const std::string& message);

private:
    void Construct();
    void PollEvent();
    // Ends the poll loop and waits for it (unless called on the poll thread).
    void StopPolling();

    std::int32_t m_Port = 0;
    std::shared_ptr<Engine::Transport::ReliableUdpServer> m_Network;
    std::shared_ptr<Engine::Transport::TransportEventSlots> m_NetListener;
    std::string m_ApplicationKey;
    std::map<std::string, std::any> m_ConfigMaps;
    std::atomic<bool> _networkState{true};
    bool m_Constructed = false;

    mutable std::mutex m_NetworkLock; // guards m_Network and m_NetListener between the threads
    std::mutex m_WakeLock;
    std::condition_variable m_Wake; // ends the 15 ms sleep early on ShutDown
    std::thread m_PollThread;
};

} // namespace Synchronize::Game::Lockstep::Service::Core
