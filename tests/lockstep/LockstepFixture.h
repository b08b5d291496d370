// A service on loopback with a recording logger, a client transport polled by the test, and
// bounded waits for what the service's threads do.
#pragma once

#include "transport/TransportFixture.h"

#include "events/EventMgr.h"
#include "lockstep/BaseApplication.h"
#include "lockstep/BaseModule.h"
#include "lockstep/NetMessageEvt.h"
#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace LockstepTest {

using namespace Engine::Transport;
using namespace Synchronize::Game::Lockstep::Service;
using Core::BaseApplication;
using Core::NetActionEvent;
using Net::PtMessagePackage;
using Net::ServiceImpl::RequestMessageId;
using Synchronize::Game::Lockstep::Evt::EventMgr;

// Lines from every thread, in the order they were written.
class RecordingLogger : public ILogger {
public:
    void Log(const std::string& msg) override { Add(msg); }
    void LogWarning(const std::string& msg) override { Add("warning: " + msg); }
    void LogError(const std::string& msg) override { Add("error: " + msg); }

    std::vector<std::string> Lines() const
    {
        std::lock_guard guard(m_Lock);
        return m_Lines;
    }
    // True when some line starts with prefix.
    bool Has(const std::string& prefix) const
    {
        auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    std::size_t Count(const std::string& prefix) const
    {
        auto lines = Lines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

private:
    void Add(const std::string& line)
    {
        std::lock_guard guard(m_Lock);
        m_Lines.push_back(line);
    }
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

// A service that lets in peers presenting "key", reads envelopes and raises them on the bus
// keyed by RequestMessageId, and answers unconnected datagrams with their own bytes.
class EchoService : public BaseApplication {
public:
    explicit EchoService(std::string key) : BaseApplication(std::move(key)) {}

protected:
    void SetUp() override { LogInfo("EchoService SetUp"); }
    void OnConnectionRequestEvent(ConnectionRequest& request) override
    {
        if (request.DataEquals("key")) request.Accept();
        else request.Reject();
        BaseApplication::OnConnectionRequestEvent(request);
    }
    void OnNetworkReceiveEvent(const PeerPtr& peer, PacketReader& reader, DeliveryMethod method) override
    {
        auto bytes = reader.GetRemainingBytes();
        auto package = PtMessagePackage::Read(bytes);
        EventMgr<RequestMessageId, Event::NetMessageEvt>::TriggerEvent(
            static_cast<RequestMessageId>(package.MessageId),
            Event::NetMessageEvt(peer, package.Content().value_or(std::vector<std::uint8_t>{})));
        BaseApplication::OnNetworkReceiveEvent(peer, reader, method);
    }
    void OnNetworkReceiveUnconnectedEvent(const EndPoint& remote, PacketReader& reader,
                                          UnconnectedMessageType type) override
    {
        Event::UnconnectedNetMessageEvt evt(remote, reader.GetRemainingBytes());
        evt.Reply(GetNetManager().get(), evt.Content());
        BaseApplication::OnNetworkReceiveUnconnectedEvent(remote, reader, type);
    }
};

class LockstepFixture : public ::testing::Test {
protected:
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<EchoService> service;
    TransportTest::Recorder clientEvents;
    ReliableUdpClient client{clientEvents};

    void SetUp() override
    {
        MakeService();
        StartService();
    }
    // Makes the service without starting it.
    void MakeService()
    {
        BaseApplication::Logger = logger;
        service = BaseApplication::Create<EchoService>("app-key");
    }
    // Starts the service's polling and the client. The buses are not locked: listeners (and the
    // modules that add them) must be on them before this, not added while the poll thread runs.
    void StartService()
    {
        ASSERT_TRUE(service->StartServer(0, "127.0.0.1"));
        ASSERT_TRUE(client.Start());
    }
    void TearDown() override
    {
        if (service) {
            service->ShutDown();
            service->Dispose();
        }
        client.Stop();
    }

    std::uint16_t ServerPort() const { return service->GetNetManager()->LocalPort(); }

    // Polls the client until done() holds or the time-out passes.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        return TransportTest::PumpClientUntil(client, done, timeout);
    }

    // Connects one more client peer with key and waits until it is in.
    PeerPtr ConnectPeer(const std::string& key = "key")
    {
        std::size_t before = clientEvents.connected.size();
        PeerPtr peer = client.Connect("127.0.0.1", ServerPort(), {key.begin(), key.end()});
        EXPECT_TRUE(PumpUntil([&] { return clientEvents.connected.size() > before; }));
        return peer;
    }

    static bool SendEnvelope(const PeerPtr& peer, RequestMessageId id, std::vector<std::uint8_t> content = {})
    {
        return peer->Send(PtMessagePackage::Write(PtMessagePackage::Build(id, std::move(content))), 0,
                          DeliveryMethod::ReliableInOrder);
    }
};

} // namespace LockstepTest
