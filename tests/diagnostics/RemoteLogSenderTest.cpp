// The remote reporter against a real loopback HTTP server and a real UDP listener: the report
// budget and de-duplication, the escaped report URL, the report key as a setting that never
// reaches a log line or a datagram, the file lines, and the datagrams.
#include "DiagnosticsFixture.h"

#include "diagnostics/LogPacket.h"
#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/base/Exceptions.h"
#include "platform/http/DownloadRequest.h"
#include "platform/http/Http.h"
#include "support/TestHttpServer.h"

#include <map>
#include <regex>

using namespace DiagnosticsTest;

namespace {

// The fixture answers this path with "ok" and counts its hits, so each check on a number of
// reports goes through this one constant.
const char* const kReportPath = "/Api/Apiclienterror/addErrorInfo";

// The parameter table the boot hands over.
class TableParameters : public IParameterSource {
public:
    // Tests edit this map in place and then call updateURL() so that the sender reads the new
    // values.
    std::map<std::string, std::string> values;
    std::string getParam(const std::string& key) override
    {
        // The lookup uses find because operator[] would insert the missing key, and hasParam()
        // would then report it as present. A missing key reads as an empty string.
        auto found = values.find(key);
        return found == values.end() ? "" : found->second;
    }
    bool hasParam(const std::string& key) override { return values.count(key) > 0; }
};

// The decoded query parameters of a target "/path?a=1&b=2", every occurrence kept.
std::multimap<std::string, std::string> Query(const std::string& target)
{
    // A target without '?' gives an empty result. The multimap matters to the escaping test: a
    // value that broke out of its parameter would show up as an extra entry instead of overwriting
    // an existing one.
    httplib::Params params;
    auto at = target.find('?');
    if (at != std::string::npos) httplib::detail::parse_query_text(target.substr(at + 1), params);
    return {params.begin(), params.end()};
}

// The sender's configuration lives in static members, so SetUp() fills them through updateURL()
// and a test may change them before it attaches the component. Reports travel through the engine's
// HTTP layer to the member server, where they are counted.
class RemoteLogSenderTest : public DeviceTest {
protected:
    TestHttpServer server;
    // Shared with the static RemoteLogSender::Parameters; the fixture keeps its own pointer so
    // that a test can go on changing the values after the hand-over.
    std::shared_ptr<TableParameters> parameters = std::make_shared<TableParameters>();
    // Null until Attach() has run, so a test that reads lastSendStr or toggles the component has
    // to attach first.
    RemoteLogSender* sender = nullptr;

    void SetUp() override
    {
        DeviceTest::SetUp();
        server.Text(kReportPath, "ok");
        // admin_ip is the base of the report URL, so pointing it at the loopback server directs
        // the reports there. No version parameters are given, which leaves the version empty.
        parameters->values = {{"admin_ip", server.Url("/")}, {"platform", "android"}};
        RemoteLogSender::Parameters = parameters;
        RemoteLogSender::updateURL();
    }
    void TearDown() override
    {
        // let the fire-and-forget reports finish before the server goes
        while (Engine::Http::WaitForCompleted(0.2)) Engine::Http::PumpCompleted();
        DeviceTest::TearDown();
    }
    // Kept out of SetUp() so that a test can set the UDP and file options first. Enabling the
    // component already logs a line, and the datagram tests expect that line as their first
    // packet.
    void Attach() { sender = Engine::SceneObject::Create("Reporter")->AttachComponent<RemoteLogSender>(); }
    // Waits for the reports so far, then proves that no further one is on its way: a request
    // started after them has arrived while the count stayed.
    int SettledReports(int expected)
    {
        // With zero expected reports there is no hit to wait for, and the fence request below is
        // the whole proof.
        if (expected > 0) {
            EXPECT_TRUE(server.WaitForHits(kReportPath, expected)) << "expected " << expected << " reports";
        }
        server.Text("/fence", "ok");
        Engine::Http::DownloadRequest::Start(server.Url("/fence"));
        EXPECT_TRUE(server.WaitForHits("/fence", 1));
        // The count is returned rather than checked here, so that the caller's comparison also
        // catches more reports than it expected.
        return server.Hits(kReportPath);
    }
};

} // namespace

TEST_F(RemoteLogSenderTest, UpdateUrlReadsTheParameters)
{
    EXPECT_EQ(RemoteLogSender::platform, "android");
    // The URL is the admin_ip value with ReportPath appended directly, with nothing inserted
    // between them.
    EXPECT_EQ(RemoteLogSender::url, server.Url("/") + RemoteLogSender::ReportPath);
    EXPECT_EQ(RemoteLogSender::version, "");
    parameters->values["packversion"] = "1.2";
    RemoteLogSender::updateURL();
    EXPECT_EQ(RemoteLogSender::version, ""); // both versions or none
    // With both parts present, "1.2" and "34" are joined by a dot and put in parentheses, giving
    // "(1.2.34)".
    parameters->values["resversion"] = "34";
    RemoteLogSender::updateURL();
    EXPECT_EQ(RemoteLogSender::version, "(1.2.34)");
}

TEST_F(RemoteLogSenderTest, TheFirstTenDistinctErrorsAreReported)
{
    UdpListener listener;
    RemoteLogSender::SendUDP = true;
    RemoteLogSender::IpAddress = "127.0.0.1";
    RemoteLogSender::Port = listener.Port();
    RemoteLogSender::IsLogToFile = true;
    Attach();
    // The eleven texts all differ, so de-duplication drops none of them. Errors 1 to 10 use up the
    // budget and the counter stays at 10 when error 11 arrives.
    for (int i = 1; i <= 11; ++i) Engine::Debug::LogError("error " + std::to_string(i));
    EXPECT_EQ(RemoteLogSender::totalErrorSend, 10u);
    EXPECT_EQ(SettledReports(10), 10);

    // the eleventh still reaches the file and the listener
    std::string file = ReadFile(LogWriter::getInstance()->FilePath());
    // The colon ends the timestamp and the newline ends the message, so the line of "error 1"
    // cannot match by accident.
    EXPECT_NE(file.find(":error 11\n"), std::string::npos);
    bool eleventh = false;
    // Datagrams of the enable line and the first ten errors come before the wanted one and are
    // skipped. The loop ends at the match or when Next() has nothing more to give.
    while (auto datagram = listener.Next()) {
        if (LogPacket::FromByteArray(datagram->Data).logString == "error 11") {
            eleventh = true;
            break;
        }
    }
    EXPECT_TRUE(eleventh);
}

// A message is compared with the last reported text only, not with all earlier ones. That is why
// an immediate repeat is dropped while "ping", "pong", "ping" makes three reports.
TEST_F(RemoteLogSenderTest, WhichMessagesAreReported)
{
    Attach();
    Engine::Debug::LogError("same error");
    Engine::Debug::LogError("same error");                             // a repeat right after: once
    Engine::Debug::LogWarning("a warning");                            // not an error
    Engine::Debug::LogAssertion("an assert");                          // not an error either
    Engine::Debug::Log("caught NullReferenceException in a callback"); // the text counts
    Engine::Debug::LogException(Engine::IOException("read failed"));
    Engine::Debug::LogError("ping");
    Engine::Debug::LogError("pong");
    Engine::Debug::LogError("ping"); // alternating: each time
    // One for "same error", one for the plain log that names NullReferenceException, one for the
    // exception, and three for ping, pong, ping: 1 + 1 + 1 + 3 = 6.
    EXPECT_EQ(RemoteLogSender::totalErrorSend, 6u);
    EXPECT_EQ(SettledReports(6), 6);
    EXPECT_EQ(sender->lastSendStr, "ping");
}

TEST_F(RemoteLogSenderTest, AnEmptyUsernameSendsNothingButCounts)
{
    RemoteLogSender::username = "";
    Attach();
    Engine::Debug::LogError("unsent");
    Engine::Debug::LogError("unsent");
    Engine::Debug::LogError("also unsent");
    // The repeated "unsent" is dropped and the other two texts count, although no request leaves.
    // The budget and lastSendStr therefore move on without any report being sent.
    EXPECT_EQ(RemoteLogSender::totalErrorSend, 2u);
    EXPECT_EQ(sender->lastSendStr, "also unsent");
    EXPECT_EQ(SettledReports(0), 0);
}

TEST_F(RemoteLogSenderTest, EveryQueryValueIsEscaped)
{
    // Left unescaped, this value would add a second key and a second platform to the query, and
    // the size check below would see six entries instead of four.
    RemoteLogSender::username = "eve&key=0000&platform=ios";
    // Assigned after SetUp() has called updateURL(); another call would read "android" from the
    // parameters again.
    RemoteLogSender::platform = "web?x=1#frag";
    RemoteLogSender::version = "(1.0.7)";
    Engine::Device::Current().SetSystemInfo("Pixel 8", "Android 14 / API-34");
    Attach();
    Engine::Debug::LogError("失败: 50% & more=yes");
    ASSERT_EQ(SettledReports(1), 1);

    auto query = Query(server.LastTarget(kReportPath));
    ASSERT_EQ(query.size(), 4u) << server.LastTarget(kReportPath);
    EXPECT_EQ(query.find("username")->second, "eve&key=0000&platform=ios");
    EXPECT_EQ(query.find("platform")->second, "web?x=1#frag");
    EXPECT_EQ(query.find("key")->second, RemoteLogSender::DefaultReportKey);
    // rfind with position 0 is a starts-with test. The message opens with device model, system,
    // version, a colon and the logged text, with no separator between the first three; what
    // follows that prefix is left open.
    EXPECT_EQ(query.find("errorMsg")->second.rfind("Pixel 8Android 14 / API-34(1.0.7):失败: 50% & more=yes", 0), 0u);
    // nothing outside the unreserved set is left bare in the query
    std::string raw = server.LastTarget(kReportPath);
    std::string rawQuery = raw.substr(raw.find('?') + 1);
    // The pattern also fixes the order of the four parameters. '%' is admitted because it
    // introduces an escaped byte, while a bare '&', '=', '#', '?' or space inside a value makes
    // the match fail.
    EXPECT_TRUE(std::regex_match(
        rawQuery, std::regex(R"(username=[\w.~%-]*&errorMsg=[\w.~%-]*&key=[\w.~%-]*&platform=[\w.~%-]*)")))
        << rawQuery;
}

TEST_F(RemoteLogSenderTest, TheReportKeyIsASettingThatIsNeverLoggedOrSent)
{
    const std::string key = "k-93751";
    // The key comes from the device settings rather than the parameter table, and updateURL() is
    // what loads it into keystr.
    Engine::Device::Current().Settings().SetString(RemoteLogSender::ReportKeySetting, key);
    RemoteLogSender::updateURL();
    EXPECT_EQ(RemoteLogSender::keystr, key);

    UdpListener listener;
    RemoteLogSender::SendUDP = true;
    RemoteLogSender::IpAddress = "127.0.0.1";
    RemoteLogSender::Port = listener.Port();
    RemoteLogSender::IsLogToFile = true;
    // Created before Attach() so that the lines logged while the component is enabled are searched
    // for the key as well.
    LogRecorder log;
    Attach();
    Engine::Debug::LogError("reported with the key");
    // Nothing listens on this port, so the next report fails. The URL contains the key, which
    // makes a failure a likely moment for it to end up in a log line.
    parameters->values["admin_ip"] = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/";
    RemoteLogSender::updateURL();
    Engine::Debug::LogError("a report that fails");
    Engine::Debug::Log("end");
    // Two errors were reported, but the second went to the unused port, so this server sees one
    // hit.
    ASSERT_EQ(SettledReports(1), 1);
    EXPECT_EQ(Query(server.LastTarget(kReportPath)).find("key")->second, key);
    while (Engine::Http::WaitForCompleted(0.5)) Engine::Http::PumpCompleted(); // the failed one too

    // The search comes after the failed request has been pumped to completion, so lines logged on
    // its account are covered too.
    for (const auto& line : log.lines) EXPECT_EQ(line.message.find(key), std::string::npos) << line.message;
    EXPECT_EQ(ReadFile(LogWriter::getInstance()->FilePath()).find(key), std::string::npos);
    while (auto datagram = listener.Next()) {
        LogPacket packet = LogPacket::FromByteArray(datagram->Data);
        EXPECT_EQ((packet.logString + packet.stackTrace).find(key), std::string::npos);
        if (packet.logString == "end") break;
    }
}

TEST_F(RemoteLogSenderTest, FileLinesCarryTheStackTraceExceptForPlainLogs)
{
    RemoteLogSender::IsLogToFile = true;
    Attach();
    Engine::Debug::Log("plain");
    Engine::Debug::LogWarning("careful");
    std::string file = ReadFile(LogWriter::getInstance()->FilePath());
    std::smatch match;
    // The second group captures the line right after the plain one, because '.' does not match a
    // newline in this regex grammar.
    ASSERT_TRUE(std::regex_search(file, match,
                                  std::regex(R"((^|\n)\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M:plain\n(.*))")));
    // That next line has to be the timestamped warning itself; a stack trace between the two would
    // be captured instead and fail the match.
    EXPECT_TRUE(std::regex_match(std::string(match[2]), std::regex(R"(\d{1,2}/.*[AP]M:careful)")))
        << "no stack trace after a plain line";
    auto careful = file.find(":careful\n");
    ASSERT_NE(careful, std::string::npos);
    // ":careful\n" is 9 characters long, so passing this check takes at least two more characters
    // after it; a single stray newline would not be enough.
    EXPECT_GT(file.size(), careful + 10) << "a warning carries its stack trace";
}

TEST_F(RemoteLogSenderTest, DatagramsReachTheListenerWithTheirType)
{
    UdpListener listener;
    RemoteLogSender::SendUDP = true;
    RemoteLogSender::IpAddress = "127.0.0.1";
    RemoteLogSender::Port = listener.Port();
    Attach();
    Engine::Debug::LogWarning("over the wire");
    Engine::Debug::LogError("错误");

    std::vector<LogPacket> packets;
    while (packets.size() < 3) {
        auto datagram = listener.Next();
        // A lost datagram ends the test here; without the assertion the loop could go on waiting
        // for a third packet.
        ASSERT_TRUE(datagram) << "only " << packets.size() << " datagrams arrived";
        packets.push_back(LogPacket::FromByteArray(datagram->Data));
    }
    // Enabling the component sends a line of its own, hence three packets for the two messages
    // logged above.
    EXPECT_EQ(packets[0].logString, "RemoteLogSender Enable");
    EXPECT_EQ(packets[0].type, Engine::LogType::Log);
    EXPECT_EQ(packets[1].logString, "over the wire");
    EXPECT_EQ(packets[1].type, Engine::LogType::Warning);
    EXPECT_FALSE(packets[1].stackTrace.empty());
    // Non-ASCII text has to come through packing and unpacking unchanged.
    EXPECT_EQ(packets[2].logString, "错误");
    EXPECT_EQ(packets[2].type, Engine::LogType::Error);
}

TEST_F(RemoteLogSenderTest, ADatagramThatCannotBeSentIsDroppedWithoutALogLine)
{
    UdpListener listener;
    RemoteLogSender::SendUDP = true;
    RemoteLogSender::IpAddress = "127.0.0.1";
    RemoteLogSender::Port = listener.Port();
    Attach();
    // Created after Attach(), so the enable line is not recorded and exactly the two messages
    // below are expected.
    LogRecorder log;
    // An IPv4 UDP datagram carries at most 65507 bytes of payload, so 70000 characters cannot go
    // out in one.
    const std::string tooLong(70000, 'x'); // more than one datagram can hold
    Engine::Debug::LogError(tooLong);
    Engine::Debug::Log("still sending");
    // only the lines logged here: no line about the failed send
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].message, tooLong);
    std::vector<std::string> received;
    while (auto datagram = listener.Next()) {
        received.push_back(LogPacket::FromByteArray(datagram->Data).logString);
        if (received.back() == "still sending") break;
    }
    // The oversized message is missing while the later one arrives, so a failed send does not stop
    // the sending.
    EXPECT_EQ(received, (std::vector<std::string>{"RemoteLogSender Enable", "still sending"}));
}

TEST_F(RemoteLogSenderTest, TheBudgetSurvivesDisableAndEnable)
{
    Attach();
    Engine::Debug::LogError("before");
    sender->SetEnabled(false);
    Engine::Debug::LogError("while disabled"); // not listening
    sender->SetEnabled(true);
    Engine::Debug::LogError("after");
    // "before" and "after" count and the message in between does not. A counter that restarted on
    // enabling would stand at 1.
    EXPECT_EQ(RemoteLogSender::totalErrorSend, 2u);
    EXPECT_EQ(SettledReports(2), 2);
}
