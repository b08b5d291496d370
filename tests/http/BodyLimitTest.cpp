// The body limit of both request kinds: a body up to the limit arrives whole, a larger announced
// one is refused before any of it is held (nothing of the announced size is allocated), and one
// that streams past the limit, announced or not, is aborted there.
#include "HttpFixture.h"
#include "LargestAllocation.h"

#include "platform/core/base/Exceptions.h"

#include "platform/http/DownloadRequest.h"
#include "platform/http/GetRequest.h"

using namespace HttpTest;
using Engine::Http::DefaultMaxBodyBytes;
using Engine::Http::DownloadRequest;
using Engine::Http::GetRequest;
using Engine::Http::RequestResult;

namespace {

// Brings the two request kinds into one shape, so a single table of cases can check both. For a
// download `result` stays at InProgress, because FetchWith has nothing to copy into it.
struct Outcome {
    bool done = false;
    std::string error;
    RequestResult result = RequestResult::InProgress; // GET only
    size_t bytes = 0;
};

// Fetches the URL with the limit through the request kind.
Outcome FetchWith(bool get, const std::string& url, size_t limit)
{
    Outcome outcome;
    if (get) {
        auto request = GetRequest::Create(url);
        // The limit has to be set between Create and Send, since SetMaxBodyBytes throws once the
        // request is sent. A download begins inside Start, so its limit is passed there instead.
        request->SetMaxBodyBytes(limit);
        request->Send();
        // Complete gives up after 15 seconds and returns false. The fields below are read even
        // then, so a caller must check `done` before it believes the rest.
        outcome.done = Complete(request);
        outcome.error = request->Error();
        outcome.result = request->Result();
        outcome.bytes = request->Data().size();
    } else {
        auto request = DownloadRequest::Start(url, limit);
        outcome.done = Complete(request);
        outcome.error = request->Error();
        outcome.bytes = request->Bytes().size();
    }
    return outcome;
}

using BodyLimit = HttpTestBase;

TEST_F(BodyLimit, BodiesUpToTheLimitArriveAndLargerOnesAreRefusedOrAborted)
{
    // 1 << 20 is 1048576 bytes, which makes 1048577 the smallest size that must be refused.
    constexpr size_t limit = 1 << 20;
    server.Bytes("/exact", std::vector<uint8_t>(limit, 7));
    server.Announce("/huge", size_t(1) << 30, "abc"); // announces 1 GiB, then holds after 3 bytes
    server.Announce("/one-more", limit + 1, "abc");
    server.Endless("/stream");
    // The vector of limit + 1 bytes is allocated here, before the first reset of the allocation
    // counter, so it does not count against the cases below.
    const std::string bigFile = FileUrl("big.bin", std::vector<uint8_t>(limit + 1, 1));
    struct Case {
        std::string name;
        std::string url;
        size_t limit;
        std::string error;
        size_t bytes;
    };
    // 1073741824 is 1 << 30, the size announced for /huge. Both /huge cases share this prefix and
    // differ only in the limit that follows it.
    const std::string refusedHuge = "Body refused: 1073741824 bytes announced, the limit is ";
    for (const Case& c : std::vector<Case>{
             {"a body of exactly the limit", server.Url("/exact"), limit, "", limit},
             {"1 GiB announced, default limit", server.Url("/huge"), DefaultMaxBodyBytes,
              refusedHuge + std::to_string(DefaultMaxBodyBytes) + " bytes", 0},
             {"1 GiB announced, small limit", server.Url("/huge"), limit,
              refusedHuge + std::to_string(limit) + " bytes", 0},
             {"one byte past the limit announced", server.Url("/one-more"), limit,
              "Body refused: " + std::to_string(limit + 1) + " bytes announced, the limit is " + std::to_string(limit) +
                  " bytes",
              0},
             {"a stream without end", server.Url("/stream"), limit,
              "Body aborted: it grew past the limit of " + std::to_string(limit) + " bytes", 0},
             {"a file past the limit", bigFile, limit,
              "Body refused: " + std::to_string(limit + 1) + " bytes announced, the limit is " + std::to_string(limit) +
                  " bytes",
              0},
         }) {
        for (bool get : {false, true}) {
            SCOPED_TRACE(c.name + (get ? " (GET)" : " (download)"));
            // The counter covers the whole process, so it is reset for each pass; otherwise the
            // full body of the first case would still be the maximum in the later ones.
            ResetLargestAllocation();
            // a request that waited for the announced body would never end: the server holds
            Outcome outcome = FetchWith(get, c.url, c.limit);
            ASSERT_TRUE(outcome.done);
            EXPECT_EQ(outcome.error, c.error);
            EXPECT_EQ(outcome.bytes, c.bytes) << "an aborted body is not kept";
            if (get) {
                // Refusal by announced length and abort in mid-stream give the same result value;
                // only the error text tells them apart.
                EXPECT_EQ(outcome.result,
                          c.error.empty() ? RequestResult::Success : RequestResult::DataProcessingError);
            }
            // Only fetches that keep nothing are measured. The body of exactly the limit has to be
            // held, and a buffer that grows step by step may ask for a block larger than its
            // content.
            if (c.bytes == 0) {
                EXPECT_LE(LargestAllocation(), limit) << "no block larger than the limit, whatever was announced";
            }
        }
    }
    // the stream was cut off near the limit, not read on
    EXPECT_LT(server.BytesSent("/stream"), size_t(64) << 20);
}

TEST_F(BodyLimit, NoLimitAcceptsAnyLengthAndTheLimitIsSetBeforeSendingOnly)
{
    server.Bytes("/b", std::vector<uint8_t>(100000, 3));
    // A limit of 0 means no limit, not an empty body: all 100000 bytes must arrive.
    EXPECT_EQ(FetchWith(false, server.Url("/b"), 0).bytes, 100000u);
    EXPECT_EQ(FetchWith(true, server.Url("/b"), 0).bytes, 100000u);
    auto request = GetRequest::Create(server.Url("/b"));
    EXPECT_EQ(request->MaxBodyBytes(), DefaultMaxBodyBytes);
    request->Send();
    // Nothing has been pumped since Send, so the request cannot be done yet. The refusal therefore
    // comes from its having been sent, not from its having finished.
    EXPECT_THROW(request->SetMaxBodyBytes(10), Engine::InvalidOperationException);
    ASSERT_TRUE(Complete(request));
}

TEST_F(BodyLimit, TakingTheBodyMovesItOutOnceTheRequestIsDone)
{
    server.StallAfter("/m", std::string(1000, 'm'), 10);
    auto request = DownloadRequest::Start(server.Url("/m"));
    // Polls without pumping, because the received count moves while the transfer is still running.
    // Complete would not do here: the server holds back the other 990 bytes.
    ASSERT_TRUE(Eventually([&] { return request->BytesReceived() == 10; }));
    // An unfinished body cannot be taken, even though ten bytes of it have arrived.
    EXPECT_THROW(request->TakeBytes(), Engine::InvalidOperationException);
    server.Release("/m");
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->ResponseCode(), 200);
    // Taking must come last among the reads: it moves the buffer out, so the next line finds
    // Bytes() empty.
    EXPECT_EQ(request->TakeBytes(), std::vector<uint8_t>(1000, 'm'));
    EXPECT_TRUE(request->Bytes().empty());
}

} // namespace
