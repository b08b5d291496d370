// How a request lives: visible only on the main thread, readable while it runs, pending on a
// silent server until disposed or timed out, kept alive while nobody holds it, awaited by a
// routine in the player loop, and never sent to a proxy when the server is on loopback.
#include "HttpFixture.h"

#include "platform/core/Component.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/base/Exceptions.h"
#include "platform/http/DownloadRequest.h"
#include "platform/http/GetRequest.h"

#include <cstdlib>
#include <limits>
#include <thread>

using namespace HttpTest;
using Engine::Http::DownloadRequest;
using Engine::Http::GetRequest;
using Engine::Http::RequestResult;

namespace {

using Lifecycle = HttpTestBase;

TEST_F(Lifecycle, FinishedTransferBecomesDoneOnlyWhenPumped)
{
    auto request = DownloadRequest::Start(FileUrl("a.txt", {'a'}));
    // True means that a transfer has ended, not that its request shows it. The request stays not
    // done until this thread pumps.
    ASSERT_TRUE(Engine::Http::WaitForCompleted(15));
    EXPECT_FALSE(request->IsDone());
    Engine::Http::PumpCompleted();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "a");
}

TEST_F(Lifecycle, BytesSoFarAreReadableWhileTheDownloadRuns)
{
    std::string body(1000, 'x');
    // The letters repeat every 26 places, so a prefix taken from the wrong offset would not match.
    // Position 400, for example, holds 'k', as 400 % 26 is 10.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    server.StallAfter("/module", body, 400);
    auto request = DownloadRequest::Start(server.Url("/module"));

    ASSERT_TRUE(Eventually([&] { return request->BytesReceived() == 400; }));
    // Pumping with no finished transfer must leave the request running and its partial body
    // readable.
    Engine::Http::PumpCompleted();
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Text(), body.substr(0, 400));
    // 400 of 1000 bytes gives 0.4, which needs the full length to be known before the body is
    // complete.
    EXPECT_FLOAT_EQ(request->Progress(), 0.4f);

    server.Release("/module");
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), body);
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
}

TEST_F(Lifecycle, SilentServerKeepsADownloadPendingUntilDisposed)
{
    server.Stall("/res_path.txt");
    auto request = DownloadRequest::Start(server.Url("/res_path.txt"));
    // Makes sure the request has reached the server, so that the wait below measures the server's
    // silence and not a slow start.
    ASSERT_TRUE(server.WaitForHits("/res_path.txt", 1));
    // No transfer has ended, so the wait runs its full 0.2 seconds and returns false.
    EXPECT_FALSE(Engine::Http::WaitForCompleted(0.2));
    Engine::Http::PumpCompleted();
    EXPECT_FALSE(request->IsDone());

    request->Dispose();
    // Disposal makes the request done at once, on this thread, without a pump.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(request->Text(), "");
    EXPECT_EQ(request->BytesReceived(), 0u);
    request->Dispose(); // twice is harmless

    // the answer that comes after the disposal changes nothing
    server.Text("/res_path.txt", "late");
    server.Release("/res_path.txt");
    // The return value is ignored: whether or not the aborted transfer still reports an end, the
    // outcome below must be the same.
    Engine::Http::WaitForCompleted(0.2);
    Engine::Http::PumpCompleted();
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(request->Text(), "");
}

TEST_F(Lifecycle, WaitingWithoutAnyLimitWaitsForTheTransferToFinish)
{
    server.Stall("/res_path.txt");
    auto request = DownloadRequest::Start(server.Url("/res_path.txt"));
    ASSERT_TRUE(server.WaitForHits("/res_path.txt", 1));
    // The text is set before the release because a held request answers with whatever is set at
    // that moment.
    std::thread answer([&] {
        server.Text("/res_path.txt", "1|2");
        server.Release("/res_path.txt");
    });
    // Infinity has no equivalent in clock ticks, so this checks that it waits rather than
    // returning at once. EXPECT is used and not ASSERT: leaving the test before the join would
    // destroy a running thread object and end the process.
    EXPECT_TRUE(Engine::Http::WaitForCompleted(std::numeric_limits<double>::infinity()));
    answer.join();
    Engine::Http::PumpCompleted();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "1|2");
}

TEST_F(Lifecycle, DisposingAFinishedRequestKeepsItsOutcomeAndFreesTheBody)
{
    server.Status("/m", 404);
    auto download = DownloadRequest::Start(server.Url("/m"));
    auto get = GetRequest::Create(server.Url("/m"));
    get->Send();
    ASSERT_TRUE(Complete(download));
    ASSERT_TRUE(Complete(get));
    // Disposing after the end differs from disposing a pending request: the error, result and
    // status of the 404 stay, and do not turn into "Request aborted".
    download->Dispose();
    get->Dispose();
    EXPECT_EQ(download->Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(download->Bytes().size(), 0u);
    EXPECT_EQ(get->Result(), RequestResult::ProtocolError);
    EXPECT_EQ(get->ResponseCode(), 404);
    EXPECT_EQ(get->Text(), "");
}

TEST_F(Lifecycle, SilentServerEndsAGetAsAConnectionErrorAfterItsTimeout)
{
    server.Stall("/version.bytes");
    auto request = GetRequest::Create(server.Url("/version.bytes"));
    EXPECT_DOUBLE_EQ(request->TimeoutSeconds(), 30.0);
    request->SetTimeoutSeconds(0.3);
    request->Send();
    // Holds however slowly this thread runs, since the request can only become done in a pump.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->Result(), RequestResult::ConnectionError);
    // Only a part is compared because the full text is libcurl's and includes the measured time.
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    // The server never sent a status line, so the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(Lifecycle, AGetWithATimeoutBeyondEveryClockWaitsForItsAnswer)
{
    server.Stall("/version.bytes");
    auto request = GetRequest::Create(server.Url("/version.bytes"));
    // 1e20 seconds is 1e23 milliseconds, while a signed 64-bit number ends near 9.2e18. A plain
    // conversion would overflow and could turn the long wait into a short one or none.
    request->SetTimeoutSeconds(1e20); // more milliseconds than libcurl's limit can hold
    request->Send();
    ASSERT_TRUE(server.WaitForHits("/version.bytes", 1));
    server.Text("/version.bytes", "1.0.0");
    server.Release("/version.bytes");
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->Result(), RequestResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), "1.0.0");
}

TEST_F(Lifecycle, DisposingAPendingGetEndsItAsAConnectionError)
{
    server.Stall("/slow");
    auto sent = GetRequest::Create(server.Url("/slow"));
    sent->Send();
    // Created but not sent, to show that disposal ends a request in either state with the same
    // outcome.
    auto unsent = GetRequest::Create(server.Url("/slow"));
    // One hit is all that can come, as only the first request was sent.
    ASSERT_TRUE(server.WaitForHits("/slow", 1));
    for (auto& request : {sent, unsent}) {
        request->Dispose();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result(), RequestResult::ConnectionError);
        EXPECT_EQ(request->Error(), "Request aborted");
    }
    // A disposed request is finished for good, even if it was never sent.
    EXPECT_THROW(unsent->Send(), Engine::InvalidOperationException);
}

TEST_F(Lifecycle, GetSettingsAreRefusedWhenTheyCannotApply)
{
    server.Text("/a", "1");
    auto request = GetRequest::Create(server.Url("/a"));
    // A bad value and a bad moment raise different exceptions: -1 is out of range before sending,
    // while a valid 5 after sending is an invalid operation.
    EXPECT_THROW(request->SetTimeoutSeconds(-1), Engine::ArgumentOutOfRangeException);
    request->Send();
    EXPECT_THROW(request->Send(), Engine::InvalidOperationException);
    EXPECT_THROW(request->SetTimeoutSeconds(5), Engine::InvalidOperationException);
    EXPECT_THROW(request->SetUseHttpContinue(false), Engine::InvalidOperationException);
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->Result(), RequestResult::Success);
    // One hit shows that the refused second Send did not reach the server, and the Success above
    // that it did not disturb the first.
    EXPECT_EQ(server.Hits("/a"), 1);
}

TEST_F(Lifecycle, RequestNobodyKeepsRunsToItsEndAndIsThenFreed)
{
    server.Stall("/report");
    // The returned shared pointer is a temporary that dies at the end of this statement. From here
    // on only the HTTP client's own reference can keep the request alive.
    std::weak_ptr<DownloadRequest> watched = DownloadRequest::Start(server.Url("/report"));
    ASSERT_TRUE(server.WaitForHits("/report", 1));
    EXPECT_FALSE(watched.expired());
    server.Text("/report", "ok");
    server.Release("/report");
    ASSERT_TRUE(Engine::Http::WaitForCompleted(15));
    // The pump delivers the completion and drops the client's reference, so the request is gone by
    // the next line without a further wait.
    Engine::Http::PumpCompleted();
    EXPECT_TRUE(watched.expired());
}

TEST_F(Lifecycle, LoopbackNeverGoesThroughAProxy)
{
    // a proxy from the environment that would refuse everything
    const std::string dead = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    ::setenv("http_proxy", dead.c_str(), 1);
    server.Text("/a", "direct");
    auto request = GetRequest::Create(server.Url("/a"));
    request->Send();
    // The outcome is stored so that the variable can be unset before any ASSERT. A failed ASSERT
    // leaves the test at once and would pass the dead proxy on to the tests that follow.
    const bool finished = Complete(request);
    ::unsetenv("http_proxy");
    ASSERT_TRUE(finished);
    // Through the proxy the request would end as a connection error, because nothing listens on
    // that port.
    EXPECT_EQ(request->Result(), RequestResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), "direct");
}

// A component whose routine waits for a download, as the boot's routines do.
class Fetcher : public Engine::Component {
    ENGINE_COMPONENT(Fetcher, "HttpTest.Fetcher")
public:
    std::string url;
    std::string got;
    // Kept apart from `got`, so that an empty answer can be told from a routine that is still
    // waiting.
    bool finished = false;
    // The request is a local of the coroutine, so its frame holds the reference across the wait.
    // Both members are written only after the resume, `finished` last.
    Engine::Routine Fetch()
    {
        auto request = DownloadRequest::Start(url);
        co_await Engine::Wait::For(request);
        // A failure is recorded as text, so the comparison in the test prints the cause instead of
        // an empty string.
        got = request->Error().empty() ? request->Text() : "error: " + request->Error();
        finished = true;
    }
};

TEST_F(Lifecycle, RoutineResumesWhenTheLoopMakesTheRequestDone)
{
    Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
    server.Text("/res_path.txt", "1|2|3");
    auto* fetcher = Engine::SceneObject::Create("boot")->AttachComponent<Fetcher>();
    fetcher->url = server.Url("/res_path.txt");
    loop.StepFrame(0.1);
    fetcher->StartRoutine("fetch", fetcher->Fetch());
    // frames run on the manual clock; between them this thread waits for the worker, bounded
    auto finishedOrWaited = [&] {
        // Waits for the worker but does not pump. The request can therefore become done only
        // through the frames of the player loop, which is what the test is about.
        if (!fetcher->finished) Engine::Http::WaitForCompleted(0.01);
        return fetcher->finished;
    };
    ASSERT_TRUE(loop.StepUntil(finishedOrWaited, 0.1, 2000));
    EXPECT_EQ(fetcher->got, "1|2|3");
}

} // namespace
