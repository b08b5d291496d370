// The sample room service as its own process: keys, seating and relaying, and broken input.
#include "RoomProcess.h"
#include "transport/TransportFixture.h"

#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"
#include "net/ResponseMessageId.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sys/wait.h>

using namespace TransportTest;
using LockstepTest::RoomProcess;
using Net::PtMessagePackage;
using Net::ServiceImpl::RequestMessageId;
using Net::ServiceImpl::ResponseMessageId;

namespace {

// Runs the room service as a child process and talks to it over loopback, checking what peers
// receive, what the service prints and how it exits. A test calls StartRoom first, since that
// learns the port the later connects need, then polls the client until the recorded events match.
// The tests further down instead run a program to its end through RunCommand and judge its output
// and exit code.
class RoomServiceProcess : public ::testing::Test {
protected:
    // Declared before client, which is built with a reference to it, so that it is constructed
    // first and destroyed last.
    Recorder events;
    ReliableUdpClient client{events};
    // Its destructor stops the process, so a test that ends early on a failed assertion leaves no
    // service running.
    std::unique_ptr<RoomProcess> room;
    std::uint16_t port = 0;

    void StartRoom(std::vector<std::string> args)
    {
        room = std::make_unique<RoomProcess>(std::move(args));
        std::string listening = room->WaitForLine("[info] Listening on 127.0.0.1:");
        ASSERT_NE(listening, "");
        port = static_cast<std::uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));
        ASSERT_TRUE(client.Start());
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        return PumpClientUntil(client, done, timeout);
    }
    PeerPtr Connect(const std::string& key) { return client.Connect("127.0.0.1", port, {key.begin(), key.end()}); }
};

} // namespace

TEST_F(RoomServiceProcess, AWrongKeyIsRejectedAndTheRightOneLetIn)
{
    StartRoom({"--key", "s3cret"});
    PeerPtr wrong = Connect("guess");
    PeerPtr right = Connect("s3cret");
    // Waits for both outcomes at once, because the refusal and the acceptance may arrive in either
    // order.
    ASSERT_TRUE(PumpUntil([&] { return events.disconnected.size() == 1 && events.connected.size() == 1; }));
    EXPECT_EQ(events.disconnected.front().first, wrong);
    EXPECT_EQ(events.disconnected.front().second.Reason, DisconnectReason::Rejected);
    EXPECT_EQ(events.connected.front(), right);
    // The prefix stops at the colon because the client's own port differs from run to run.
    std::string warning = room->WaitForLine("[warning] Rejected a connection request with a wrong key from 127.0.0.1:");
    EXPECT_NE(warning, "");
    EXPECT_EQ(warning.find("guess"), std::string::npos); // what a peer presented is not logged
    EXPECT_EQ(room->Stop(), 0);
}

TEST_F(RoomServiceProcess, KeyFramesGoToEveryPeerOfTheSendersRoomOnly)
{
    StartRoom({"--key", "k", "--room-size", "2"});
    // seated as they connect: the first two share a room, the third starts the next one
    PeerPtr a = Connect("k");
    // Waiting after each connect fixes the seating order; if all three were sent together, c could
    // end up beside a.
    ASSERT_TRUE(PumpUntil([&] { return events.connected.size() == 1; }));
    PeerPtr b = Connect("k");
    ASSERT_TRUE(PumpUntil([&] { return events.connected.size() == 2; }));
    PeerPtr c = Connect("k");
    ASSERT_TRUE(PumpUntil([&] { return events.connected.size() == 3; }));

    // broken input first: it is dropped and the service carries on
    std::vector<std::uint8_t> garbage{0x0D, 0x00, 0x01, 0x02};
    a->Send(garbage, 0, DeliveryMethod::ReliableInOrder);
    std::vector<std::uint8_t> frames{1, 2, 3, 4};
    auto envelope = PtMessagePackage::Write(PtMessagePackage::Build(RequestMessageId::RS_SyncClientKeyframes, frames));
    a->Send(envelope, 0, DeliveryMethod::ReliableInOrder);
    // The room seats two and the sender gets a copy as well, so two are due. The wait accepts more
    // than two, and the exact count is checked after the pause below.
    ASSERT_TRUE(PumpUntil([&] { return events.received.size() >= 2; }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(200)); // time for a stray copy to c to show up
    // The relayed envelope carries the response id in place of the request id, with the content
    // bytes unchanged.
    auto expected = PtMessagePackage::Write(PtMessagePackage::Build(ResponseMessageId::RS_SyncKeyframes, frames));
    ASSERT_EQ(events.received.size(), 2u);
    EXPECT_EQ(events.received[0], expected);
    EXPECT_EQ(events.received[1], expected);
    // The warning was written before the relay, but output waits in the pipe until it is read, so
    // it is still found here.
    EXPECT_NE(room->WaitForLine("[warning] Dropped a malformed envelope from PeerId:"), "");
    EXPECT_EQ(room->Stop(), 0);
}

TEST_F(RoomServiceProcess, FloodsOfWrongKeysAndBrokenEnvelopesCostAFewLinesAndTheirCounts)
{
    StartRoom({"--key", "k"});
    const int wrongKeys = 20, brokenEnvelopes = 300;
    for (int i = 0; i < wrongKeys; ++i) Connect("guess");
    ASSERT_TRUE(PumpUntil([&] { return events.disconnected.size() == wrongKeys; }));
    PeerPtr peer = Connect("k");
    ASSERT_TRUE(PumpUntil([&] { return events.connected.size() == 1; }));
    std::vector<std::uint8_t> garbage{0x0D, 0x00, 0x01, 0x02};
    for (int i = 0; i < brokenEnvelopes; ++i) peer->Send(garbage, 0, DeliveryMethod::ReliableInOrder);
    // a good envelope after the garbage comes back once everything before it was handled
    auto frames = PtMessagePackage::Write(
        PtMessagePackage::Build(RequestMessageId::RS_SyncClientKeyframes, std::vector<std::uint8_t>{1}));
    peer->Send(frames, 0, DeliveryMethod::ReliableInOrder);
    ASSERT_TRUE(PumpUntil([&] { return events.received.size() == 1; }));
    // RemainingLines reads to the end of the output, which comes once the service has exited.
    // Stopping first also means that counts not yet reported must be printed on the way out, or
    // the sums below fall short.
    ASSERT_EQ(room->Stop(), 0);

    // One kind of repeated warning: the text of a line logged in full, the two fixed parts around
    // the number in a summary line, and the total that both forms together must account for.
    struct Kind {
        std::string line, summaryStart, summaryEnd;
        int expected;
        int shown = 0;
        long counted = 0;
    } kinds[] = {
        {"[warning] Rejected a connection request with a wrong key from ", "[warning] Rejected ",
         " more connection requests with a wrong key in the last ", wrongKeys},
        {"[warning] Dropped a malformed envelope from PeerId:", "[warning] Dropped ",
         " more malformed envelopes in the last ", brokenEnvelopes},
    };
    for (const auto& line : room->RemainingLines()) {
        for (auto& kind : kinds) {
            // A full line also begins with summaryStart, so it is tested first, and a summary must
            // contain summaryEnd as well. The number sits right after summaryStart: "[warning]
            // Rejected 15 more connection requests..." adds 15.
            if (line.rfind(kind.line, 0) == 0) ++kind.shown;
            else if (line.rfind(kind.summaryStart, 0) == 0 && line.find(kind.summaryEnd) != std::string::npos)
                kind.counted += std::stol(line.substr(kind.summaryStart.size()));
        }
    }
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind.shown, 5) << kind.line;
        // Nothing may go uncounted: with 5 lines shown, the summaries must add up to 15 for the 20
        // wrong keys and to 295 for the 300 broken envelopes.
        EXPECT_EQ(kind.shown + kind.counted, kind.expected) << kind.line;
    }
}

namespace {
// Runs a command and returns what it printed and its exit code.
std::pair<std::string, int> RunCommand(const std::string& command)
{
    // popen captures standard output alone, so the redirect brings error messages into the same
    // text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {"", -1};
    std::string output;
    char chunk[512];
    while (std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
    // pclose waits for the command to end. A command killed by a signal has no exit code and
    // yields -1.
    int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
} // namespace

TEST_F(RoomServiceProcess, TheBotReportsRelayedFramesAndDropsAfterSilence)
{
    // Beats every 0.2 s keep the peers well inside the 1 s limit until the bot falls silent at 0.5
    // s. Dropped at most 1.9 s later, they are gone by about 2.4 s, just before the 2.5 s run
    // ends.
    StartRoom({"--key", "k", "--heartbeat-secs", "1"});
    std::string server = " --server 127.0.0.1:" + std::to_string(port);
    auto [output, code] = RunCommand(std::string(STAGEHAND_BOT_BINARY) + server +
                                     " --key k --clients 3 --seconds 2.5 --heartbeat-interval 0.2"
                                     " --stop-heartbeat-after 0.5 --frames-per-second 20");
    ASSERT_EQ(code, 0) << output;
    auto report = nlohmann::json::parse(output);
    EXPECT_EQ(report["connected"], 3);
    EXPECT_EQ(report["rejected"], 0);
    EXPECT_GT(report["sent"].get<int>(), 0);
    EXPECT_GT(report["received"].get<int>(), 0);
    EXPECT_LE(report["received"].get<int>(), report["sent"].get<int>());
    EXPECT_GE(report["rtt_ms_max"].get<double>(), report["rtt_ms_p50"].get<double>());
    EXPECT_EQ(report["dropped"], 3);
    // The service may not drop a peer before the limit; the upper bound adds time for its periodic
    // check and for a slow machine.
    EXPECT_GE(report["drop_after_silence_s_min"].get<double>(), 1.0);
    EXPECT_LE(report["drop_after_silence_s_max"].get<double>(), 1.9);

    EXPECT_EQ(report["timed_out"], 0);

    // no peer in is a failure, and the bot tells refused peers from ones that never came up
    auto [rejected, rejectedCode] = RunCommand(std::string(STAGEHAND_BOT_BINARY) + server +
                                               " --key wrong --clients 2 --seconds 0");
    ASSERT_EQ(rejectedCode, 1) << rejected;
    // A failed run may print more after its report, so only the first line is parsed.
    auto refused = nlohmann::json::parse(rejected.substr(0, rejected.find('\n')));
    EXPECT_EQ(refused["connected"], 0);
    EXPECT_EQ(refused["rejected"], 2);
    EXPECT_EQ(refused["timed_out"], 0);
    // With nobody connected there are no round trips to take a median of, so the field is null and
    // not a misleading 0.
    EXPECT_TRUE(refused["rtt_ms_p50"].is_null());
    EXPECT_EQ(room->Stop(), 0);

    // The room has been stopped, so nothing answers on its port: both attempts run out their 0.5 s
    // and count as timed out, not as rejected.
    auto [unheard, unheardCode] = RunCommand(std::string(STAGEHAND_BOT_BINARY) + server +
                                             " --key k --clients 2 --seconds 0 --connect-secs 0.5");
    ASSERT_EQ(unheardCode, 1) << unheard;
    auto noServer = nlohmann::json::parse(unheard.substr(0, unheard.find('\n')));
    EXPECT_EQ(noServer["connected"], 0);
    EXPECT_EQ(noServer["rejected"], 0);
    EXPECT_EQ(noServer["timed_out"], 2);
}

TEST(RoomServiceProgram, BadInputIsAClearError)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Numbers must be refused as a whole, not read as far as they make sense: std::stoi would take
    // "1.5" as 1, "0x1E61" as 0 and " 7777" as 7777.
    const std::vector<Case> cases = {
        {{}, "a connection key is needed"},
        {{"--key", "k", "--room-size", "0"}, "--room-size: Value 0 not in range 1 to 4095"},
        {{"--key", "k", "--port", "x"}, "--port: wants a whole decimal number, not 'x'"},
        {{"--key", "k", "--port", "0x1E61"}, "--port: wants a whole decimal number, not '0x1E61'"},
        {{"--key", "k", "--port", " 7777"}, "--port: wants a whole decimal number, not ' 7777'"},
        {{"--key", "k", "--room-size", "1.5"}, "--room-size: wants a whole decimal number, not '1.5'"},
        {{"--key", "k", "--heartbeat-secs", "0x10"}, "--heartbeat-secs: wants a decimal number, not '0x10'"},
        {{"--key", "k", "--max-pending", "0"}, "--max-pending: Value 0 not in range 1 to 4095"},
        {{"--key", "k", "--bogus", "1"}, "not expected: 1 --bogus"},
    };
    for (const auto& c : cases) {
        std::string command = std::string(STAGEHAND_ROOM_BINARY);
        // The command goes through a shell, and the quotes keep the leading space of ' 7777' in
        // the argument. No argument here contains a quote itself.
        for (const auto& a : c.args) command += " '" + a + "'";
        auto [output, code] = RunCommand(command);
        // Code 2 marks bad arguments and differs from the 127 a shell returns when it cannot find
        // the program.
        EXPECT_EQ(code, 2) << output;
        // The output must open with the program's name, so nothing may be printed ahead of the
        // error.
        EXPECT_EQ(output.rfind("stagehand-room: ", 0), 0u) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}
