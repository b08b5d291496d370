// The service application: its log lines, transport events on the buses, shutting down, the
// failure paths, unconnected replies and the send helpers.
#include "LockstepFixture.h"

#include "lockstep/NetStreamUtil.h"
#include "platform/transport/UdpSocket.h"

#include <atomic>
#include <stdexcept>

using namespace LockstepTest;

namespace {

// Records what arrives on the buses the base handlers raise; runs on the poll thread.
struct BusProbe {
    // Guards both lists, which the poll thread fills while the test thread reads them.
    std::mutex lock;
    // Entries have the form "peer:" plus the number of the event. The tests rely on these numbers:
    // 2 is connected, 1 disconnected and 4 received.
    std::vector<std::string> seen;
    std::vector<std::vector<std::uint8_t>> heartbeats;
    void Peer(NetActionEvent kind, const PeerPtr&)
    {
        std::lock_guard guard(lock);
        seen.push_back("peer:" + std::to_string(static_cast<int>(kind)));
    }
    void OnConnected(PeerPtr p) { Peer(NetActionEvent::PeerConnectedEvent, p); }
    void OnDisconnected(PeerPtr p) { Peer(NetActionEvent::PeerDisconnectedEvent, p); }
    void OnReceive(PeerPtr p) { Peer(NetActionEvent::NetworkReceiveEvent, p); }
    // Stores the content of the envelope without its message id, so a heartbeat sent with {7, 8}
    // is recorded as exactly those two bytes.
    void OnHeartBeat(Event::NetMessageEvt evt)
    {
        std::lock_guard guard(lock);
        heartbeats.push_back(evt.Content());
    }
    // Takes the lock itself, and a std::mutex cannot be locked twice by one thread. Do not call it
    // while holding `lock`.
    std::size_t Count(const std::string& what)
    {
        std::lock_guard guard(lock);
        return static_cast<std::size_t>(std::count(seen.begin(), seen.end(), what));
    }
};

using PeerBus = EventMgr<NetActionEvent, PeerPtr>;
using MessageBus = EventMgr<RequestMessageId, Event::NetMessageEvt>;

// Puts a probe on the buses around the whole life of the service. The buses are static and outlive
// a test, so each listener added here has to be removed again, or later tests would call into a
// probe that no longer exists.
class ServiceBuses : public LockstepFixture {
protected:
    BusProbe probe;
    void SetUp() override
    {
        PeerBus::AddListener(NetActionEvent::PeerConnectedEvent, {&probe, &BusProbe::OnConnected});
        PeerBus::AddListener(NetActionEvent::PeerDisconnectedEvent, {&probe, &BusProbe::OnDisconnected});
        PeerBus::AddListener(NetActionEvent::NetworkReceiveEvent, {&probe, &BusProbe::OnReceive});
        MessageBus::AddListener(RequestMessageId::RS_HeartBeat, {&probe, &BusProbe::OnHeartBeat});
        // The base SetUp comes last, so the listeners are in place before the service can raise
        // its first event.
        LockstepFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the service is taken down first, then the listeners leave. The
        // probe is still registered for events raised during the shutdown.
        LockstepFixture::TearDown();
        // Each removal names the same event, object and method as the matching call in SetUp. A
        // new listener needs a line in both places.
        PeerBus::RemoveListener(NetActionEvent::PeerConnectedEvent, {&probe, &BusProbe::OnConnected});
        PeerBus::RemoveListener(NetActionEvent::PeerDisconnectedEvent, {&probe, &BusProbe::OnDisconnected});
        PeerBus::RemoveListener(NetActionEvent::NetworkReceiveEvent, {&probe, &BusProbe::OnReceive});
        MessageBus::RemoveListener(RequestMessageId::RS_HeartBeat, {&probe, &BusProbe::OnHeartBeat});
    }
};

} // namespace

TEST_F(LockstepFixture, LogLinesComeInOrderAndShutDownClearsTheLogger)
{
    auto lines = logger->Lines();
    // An ASSERT, because the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Application [LockstepTest.EchoService] Initialize ApplicationKey:app-key.");
    EXPECT_EQ(lines[1], "EchoService SetUp");
    EXPECT_EQ(lines[2], "Application has Setup.");
    // The line shows the port that was asked for. 0 lets the system choose one, so the port really
    // in use has to come from ServerPort().
    EXPECT_TRUE(logger->Has("Server [LockstepTest.EchoService] has launched at port:0 Success."));
    // This line comes from the poll thread at no fixed moment, so it is waited for and not given a
    // place in the order above.
    EXPECT_TRUE(PumpUntil([&] { return logger->Has("Start poll at ThreadId:"); })); // the poll thread's first line
    EXPECT_EQ(service->GetApplicationKey(), "app-key");

    service->ShutDown();
    EXPECT_EQ(logger->Lines().back(), "ShutDown");
    // The static pointer is cleared, but the test's own `logger` still holds the object, so its
    // lines stay readable.
    EXPECT_EQ(BaseApplication::Logger.load(), nullptr);
    EXPECT_EQ(service->GetNetManager(), nullptr);
}

TEST(BaseApplication, WithoutALoggerNoServiceIsMade)
{
    // The logger is static and may still be set by an earlier test, so the empty state is made
    // here and not assumed.
    BaseApplication::Logger.store(nullptr);
    EXPECT_THROW(BaseApplication::Create<EchoService>("k"), Engine::InvalidOperationException);
}

TEST(BaseApplication, AFailedStartIsReportedAndDoesNotPoll)
{
    auto logger = std::make_shared<RecordingLogger>();
    BaseApplication::Logger = logger;
    UdpSocket taken;
    // Port 0 lets the system pick a free one. The socket stays open through the test, so that port
    // is certain to be taken.
    taken.Open(0, "127.0.0.1");
    auto service = BaseApplication::Create<EchoService>("k");
    EXPECT_FALSE(service->StartServer(taken.BoundPort(), "127.0.0.1"));
    // 70000 does not fit a 16-bit port. Cut down to 16 bits it would become 4464 and the start
    // might succeed, so the value has to be refused as it is.
    EXPECT_FALSE(service->StartServer(70000, "127.0.0.1"));
    // The text stops before the port number, so it matches both failures: the taken port and the
    // one out of range.
    EXPECT_EQ(logger->Count("error: Server [LockstepTest.EchoService] failed to launch at port:"), 2u);
    EXPECT_FALSE(logger->Has("Server [LockstepTest.EchoService] has launched"));
    EXPECT_FALSE(logger->Has("Start poll"));
    service->ShutDown();
}

TEST_F(ServiceBuses, TransportEventsReachTheBusesAndEnvelopesTheMessageBus)
{
    PeerPtr peer = ConnectPeer();
    ASSERT_TRUE(SendEnvelope(peer, RequestMessageId::RS_HeartBeat, {7, 8}));
    // Waits for the receive event only. The heartbeat below is checked without a wait of its own,
    // so the message bus must have been raised by the time this event is counted.
    ASSERT_TRUE(PumpUntil([&] { return probe.Count("peer:4") == 1; }));
    {
        // The guard has its own block because Count, called right after it, takes the same mutex.
        std::lock_guard guard(probe.lock);
        ASSERT_EQ(probe.heartbeats.size(), 1u);
        EXPECT_EQ(probe.heartbeats[0], (std::vector<std::uint8_t>{7, 8}));
    }
    EXPECT_EQ(probe.Count("peer:2"), 1u);
    client.DisconnectPeer(peer);
    ASSERT_TRUE(PumpUntil([&] { return probe.Count("peer:1") == 1; }));

    // a wrong key never reaches the connected bus
    client.Connect("127.0.0.1", ServerPort(), {'b', 'a', 'd'});
    // The second disconnect is the rejected attempt; the first belongs to the peer that was
    // dropped above.
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.disconnected.size() == 2; }));
    EXPECT_EQ(clientEvents.disconnected.back().second.Reason, DisconnectReason::Rejected);
    // Still 1, from the first connection: the server turned the bad key away before raising a
    // connected event.
    EXPECT_EQ(probe.Count("peer:2"), 1u);
}

namespace {

// A listener on the connected bus that throws, added before the service starts.
class FailingListener : public ServiceBuses {
protected:
    // Kept as a member because a lambda has no object and method to name it by. The removal has to
    // pass the same action that was added.
    PeerBus::Action thrower = PeerBus::Action::FromCallable(
        [](PeerPtr) { throw std::runtime_error("listener broke"); });
    void SetUp() override
    {
        PeerBus::AddListener(NetActionEvent::PeerConnectedEvent, thrower);
        ServiceBuses::SetUp();
    }
    void TearDown() override
    {
        ServiceBuses::TearDown();
        PeerBus::RemoveListener(NetActionEvent::PeerConnectedEvent, thrower);
    }
};

// Counts the poll passes, through a listener added before the service starts.
class PassCounter : public LockstepFixture {
protected:
    // Atomic because the poll thread counts while the test thread reads.
    std::atomic<int> passes{0};
    EventMgr<NetActionEvent, std::any>::Action counter = EventMgr<NetActionEvent, std::any>::Action::FromCallable(
        [this](std::any) { ++passes; });
    void SetUp() override
    {
        EventMgr<NetActionEvent, std::any>::AddListener(NetActionEvent::CallCustomEvent, counter);
        LockstepFixture::SetUp();
    }
    void TearDown() override
    {
        // The service goes first, since the listener writes to `passes` from the poll thread for
        // as long as polling runs.
        LockstepFixture::TearDown();
        EventMgr<NetActionEvent, std::any>::RemoveListener(NetActionEvent::CallCustomEvent, counter);
    }
};

} // namespace

TEST_F(FailingListener, AFailingListenerIsLoggedAndPollingGoesOn)
{
    PeerPtr peer = ConnectPeer();
    // The connected event has already made the listener throw. A message that still gets through
    // shows that the exception ended neither the poll thread nor the other handlers.
    ASSERT_TRUE(SendEnvelope(peer, RequestMessageId::RS_HeartBeat));
    ASSERT_TRUE(PumpUntil([&] { return probe.Count("peer:4") == 1; }));
    EXPECT_TRUE(logger->Has("error: PollEvent: a transport handler failed: listener broke"));
}

namespace {

// A module that writes a line through the application's logger on every poll pass.
class PassLogger : public Modules::BaseModule {
public:
    explicit PassLogger(BaseApplication* app) : BaseModule(app)
    {
        // Registers on a static bus from the constructor, so the module is called on each pass
        // from the start of polling. Dispose must remove the same pair.
        EventMgr<NetActionEvent, std::any>::AddListener(NetActionEvent::CallCustomEvent, {this, &PassLogger::OnPass});
    }
    void Dispose() override
    {
        EventMgr<NetActionEvent, std::any>::RemoveListener(NetActionEvent::CallCustomEvent,
                                                           {this, &PassLogger::OnPass});
    }
    void OnPass(std::any) { Log("pass"); }
};

class LoggerSwap : public LockstepFixture {
protected:
    // Does not call the base SetUp but runs its steps apart, because the module needs a service
    // that exists and has not yet started.
    void SetUp() override
    {
        MakeService();
        Modules::BaseModule::AddModule(std::make_shared<PassLogger>(service.get()));
        StartService();
    }
};

} // namespace

TEST_F(LoggerSwap, TheLoggerCanBeReplacedWhileThePollThreadWritesThroughIt)
{
    // the host may replace the logger at any time; the poll thread keeps writing through it
    auto other = std::make_shared<RecordingLogger>();
    // Counts the swaps: odd values install `logger`, even ones `other`, so the first swap sets
    // `logger` and the second `other`.
    int swap = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
            BaseApplication::Logger = ++swap % 2 ? std::static_pointer_cast<ILogger>(logger) : other;
            // Ends once both loggers have received a line, which proves that the poll thread
            // picked up a replacement while running. Until then each check swaps again.
            return logger->Count("pass") > 0 && other->Count("pass") > 0;
        },
        std::chrono::seconds(20)));
    // Puts the fixture's logger back, so that teardown does not depend on which of the two the
    // last swap left in place.
    BaseApplication::Logger = logger;
}

TEST_F(PassCounter, NoHandlerRunsAfterShutDownAndThePollLoopHasEnded)
{
    ConnectPeer();
    // More than two passes show that the loop is really turning, so a count that stands still
    // later means it has stopped.
    ASSERT_TRUE(PumpUntil([&] { return passes.load() > 2; }));

    // Read before the shutdown, because afterwards the service has no net manager left to ask.
    std::uint16_t port = ServerPort();
    service->ShutDown(); // wakes the loop out of its sleep and waits for it
    // ShutDown returns only after the loop has ended, so this number is final and can be compared
    // exactly.
    int atShutDown = passes.load();
    PeerPtr late = client.Connect("127.0.0.1", port, {'k', 'e', 'y'});
    // The condition is never true, so this pumps the client for the full 60 milliseconds. The late
    // connection gets a real chance to be answered, and the result is ignored.
    PumpUntil([] { return false; }, std::chrono::milliseconds(60)); // four poll periods
    EXPECT_EQ(passes.load(), atShutDown);
    EXPECT_NE(late->State(), PeerState::Connected);
}

TEST_F(LockstepFixture, ReplyToAnUnconnectedMessageSendsItsBytesUnchanged)
{
    // raw bytes, not an envelope: the reply must not wrap them
    std::vector<std::uint8_t> bytes{0, 0xFF, 0x10, 0x00, 0x42};
    ASSERT_TRUE(client.SendUnconnectedMessage(bytes, EndPoint{"127.0.0.1", ServerPort()}));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.unconnected.empty(); }));
    // The zeros and the 0xFF make any cut, text conversion or added header show up in the
    // comparison.
    EXPECT_EQ(clientEvents.unconnected.front().second, bytes);
    EXPECT_EQ(clientEvents.unconnected.front().first.Port, ServerPort());

    Event::UnconnectedNetMessageEvt evt(EndPoint{"127.0.0.1", client.LocalPort()}, bytes);
    evt.Reply(nullptr, bytes); // no transport: nothing happens
}

TEST_F(LockstepFixture, SendHelpersWriteEnvelopesAndRefuseMissingTargets)
{
    PeerPtr peer = ConnectPeer();
    using Net::NetStreamUtil;
    // A missing target gives false from all three helpers and not an exception, so callers have to
    // look at the result.
    EXPECT_FALSE(NetStreamUtil::Send(nullptr, RequestMessageId::RS_HeartBeat));
    EXPECT_FALSE(NetStreamUtil::SendToAll(nullptr, RequestMessageId::RS_HeartBeat));
    EXPECT_FALSE(NetStreamUtil::SendUnconnnectedRequest(nullptr, RequestMessageId::RS_HeartBeat, std::nullopt,
                                                        EndPoint{"127.0.0.1", 1}));

    // The shared pointer is held for the rest of the test, so the raw pointers passed to the
    // helpers stay valid.
    auto server = service->GetNetManager();
    EXPECT_TRUE(NetStreamUtil::SendToAll(server.get(), Net::ServiceImpl::ResponseMessageId::RS_SyncKeyframes,
                                         std::vector<std::uint8_t>{1, 2}));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.received.empty(); }));
    // Built with the same package functions, so this checks that the helper sends an ordinary
    // envelope, not how its bytes are laid out.
    auto expected = PtMessagePackage::Write(PtMessagePackage::Build(
        Net::ServiceImpl::ResponseMessageId::RS_SyncKeyframes, std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(clientEvents.received.front(), expected);
    EXPECT_EQ(clientEvents.events.back(), "receive:0:2"); // channel 0, reliable in order

    EXPECT_TRUE(NetStreamUtil::SendUnconnnectedRequest(server.get(), PtMessagePackage::Build(uint16_t{5}),
                                                       EndPoint{"127.0.0.1", client.LocalPort()}));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.unconnected.empty(); }));
    // The layout is checked here byte by byte: the id 5 takes two bytes, low one first, and a
    // message without content ends with a single zero.
    EXPECT_EQ(clientEvents.unconnected.front().second, (std::vector<std::uint8_t>{5, 0, 0}));

    // a peer that is there but no longer connected: the transport refuses, and so does Send
    EXPECT_TRUE(NetStreamUtil::Send(peer, RequestMessageId::RS_HeartBeat));
    // Takes effect on the client's side at once, so the next Send is refused without any pumping
    // in between.
    client.DisconnectPeerForce(peer);
    EXPECT_FALSE(NetStreamUtil::Send(peer, RequestMessageId::RS_HeartBeat));
}
