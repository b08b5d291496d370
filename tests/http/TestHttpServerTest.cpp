// The shared loopback server fixture, checked with cpp-httplib's own client so that suites that
// build on it can trust its behaviours (answers, refusal and listening again, holds and release).
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// Makes a new client for each call, so no open connection carries over from one fetch to the next.
// The result is false when no answer came at all, while a 404 or 500 is a true result with that
// status.
httplib::Result Fetch(const TestHttpServer& server, const std::string& target)
{
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    return client.Get(target.c_str());
}

TEST(TestHttpServer, AnswersPerPathAndCountsRequests)
{
    TestHttpServer server;
    server.Text("/a.txt", "alpha");
    server.Status("/bad", 500);
    // Registered without a leading slash and fetched below as /bin, so the server has to treat
    // both as the same path.
    server.Bytes("bin", {0, 1, 255});

    // The query takes no part in finding the answer or in counting hits, but LastTarget keeps it.
    auto a = Fetch(server, "/a.txt?x=1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, "alpha");
    EXPECT_EQ(server.LastTarget("/a.txt"), "/a.txt?x=1");

    auto bad = Fetch(server, "/bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 500);

    auto bin = Fetch(server, "/bin");
    ASSERT_TRUE(bin);
    // The length 3 is given because a string made from the literal alone would end at its first
    // zero and be empty.
    EXPECT_EQ(bin->body, std::string("\0\1\xff", 3));

    auto unknown = Fetch(server, "/nothing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(server.Hits("/a.txt"), 1);
    EXPECT_EQ(server.Hits("/never"), 0);
}

TEST(TestHttpServer, RefusesThenListensAgainOnTheSamePort)
{
    TestHttpServer server;
    server.Text("/v", "1");
    const int port = server.Port();
    server.Refuse();
    EXPECT_FALSE(Fetch(server, "/v"));
    server.Listen();
    // The port must survive the pause, or URLs handed out earlier would point nowhere.
    EXPECT_EQ(server.Port(), port);
    auto again = Fetch(server, "/v");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "1");
}

TEST(TestHttpServer, HeldRequestAnswersWhatIsSetAtRelease)
{
    TestHttpServer server;
    server.Stall("/slow");
    // Runs on another thread because the fetch blocks until the release further down.
    auto pending = std::async(std::launch::async, [&] { return Fetch(server, "/slow"); });
    // Without this wait the new text could be set before the request arrives, and nothing would
    // have been held.
    ASSERT_TRUE(server.WaitForHits("/slow", 1));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    server.Text("/slow", "late");
    server.Release("/slow");
    auto answer = pending.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "late");
}

TEST(TestHttpServer, StoppingReleasesHeldRequests)
{
    // Kept on the heap so that the test can destroy the server while requests are still held.
    auto server = std::make_unique<TestHttpServer>();
    server->Stall("/slow");
    server->StallAfter("/half", "0123456789", 4);
    auto slow = std::async(std::launch::async, [&] { return Fetch(*server, "/slow"); });
    auto half = std::async(std::launch::async, [&] { return Fetch(*server, "/half"); });
    // Both hits are awaited before the reset because the fetching threads read the port through
    // `server`. Once a request has arrived, that read is over.
    ASSERT_TRUE(server->WaitForHits("/slow", 1));
    ASSERT_TRUE(server->WaitForHits("/half", 1));
    server.reset(); // must not hang on the held requests
    // What the fetches return is left open; the test only needs them to end.
    slow.get();
    half.get();
}

} // namespace
