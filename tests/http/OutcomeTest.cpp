// What both request kinds report for each way a fetch can end: served text and bytes, HTTP
// error statuses, redirects, a refused port, a file read and a missing file.
#include "HttpFixture.h"

#include "platform/http/DownloadRequest.h"
#include "platform/http/GetRequest.h"

using namespace HttpTest;
using Engine::Http::DownloadRequest;
using Engine::Http::GetRequest;
using Engine::Http::RequestResult;

namespace {

// One way a fetch can end, with what both request kinds must report for it. `url` is a function
// because its setup has to run just before the fetch: two cases use the path /old for different
// targets, and one stops the server, which would fail the others if it happened while the table
// was built. The body is compared only for Success and ProtocolError.
struct Case {
    std::string name;
    std::function<std::string(TestHttpServer&, HttpTestBase&)> url; // sets the source up
    RequestResult result;
    long responseCode;
    std::string error;     // exact text, or "" for none
    std::string errorPart; // when the exact text is libcurl's: a part of it
    std::vector<uint8_t> body;
};

// Runs the same table against both request kinds, so a difference between them shows as a failure
// of one test and not the other.
class Outcomes : public HttpTestBase {
protected:
    // Writes the files into the scratch folder first, then builds the table. The lambdas capture
    // the URLs by value because they run after this function has returned and its locals are gone.
    std::vector<Case> Cases()
    {
        const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
        // 257 bytes: each value from 0 to 255 and one more zero, so a path that stops at a zero or
        // rewrites line ends changes the result.
        const std::string fileUrl = FileUrl("module.bin", AllByteValues());
        // The space goes into the URL unescaped, so the client has to cope with it before the
        // transfer starts.
        const std::string spaced = FileUrl("game module.bin", text);
        const std::string missing = MissingFileUrl();
        return {
            {"text",
             [](TestHttpServer& s, HttpTestBase&) {
                 s.Text("/t.txt", "hello");
                 return s.Url("/t.txt");
             },
             RequestResult::Success, 200, "", "", text},
            {"binary",
             [](TestHttpServer& s, HttpTestBase&) {
                 s.Bytes("/b", AllByteValues());
                 return s.Url("/b");
             },
             RequestResult::Success, 200, "", "", AllByteValues()},
            {"empty body",
             [](TestHttpServer& s, HttpTestBase&) {
                 // A body of no bytes is a success, not a missing answer.
                 s.Text("/e", "");
                 return s.Url("/e");
             },
             RequestResult::Success,
             200,
             "",
             "",
             {}},
            {"redirect",
             [](TestHttpServer& s, HttpTestBase&) {
                 s.Text("/new", "hello");
                 // The code expected is the 200 of the final answer and not the 302 on the way to
                 // it.
                 s.Redirect("/old", "/new");
                 return s.Url("/old");
             },
             RequestResult::Success, 200, "", "", text},
            // a server must not make the client read a local file
            {"redirect to a file",
             [fileUrl](TestHttpServer& s, HttpTestBase&) {
                 // The target is a file that really exists. A client that followed the redirect
                 // would report Success with 257 bytes, so the error cannot come from a missing
                 // file. The code stays 302, from the last answer that HTTP gave.
                 s.Redirect("/old", fileUrl);
                 return s.Url("/old");
             },
             RequestResult::ConnectionError,
             302,
             "",
             "file",
             {}},
            {"404",
             [](TestHttpServer& s, HttpTestBase&) {
                 // An HTTP error still carries its body, so "gone" must be readable next to the
                 // error built from the status line.
                 s.Status("/m", 404, "gone");
                 return s.Url("/m");
             },
             RequestResult::ProtocolError,
             404,
             "HTTP/1.1 404 Not Found",
             "",
             {'g', 'o', 'n', 'e'}},
            {"500",
             [](TestHttpServer& s, HttpTestBase&) {
                 s.Status("/x", 500, "oops");
                 return s.Url("/x");
             },
             RequestResult::ProtocolError,
             500,
             "HTTP/1.1 500 Internal Server Error",
             "",
             {'o', 'o', 'p', 's'}},
            {"refused port",
             [](TestHttpServer&, HttpTestBase&) {
                 // Nothing listens on this port, so the connection is refused before any HTTP is
                 // spoken and the code stays 0.
                 return "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/a";
             },
             RequestResult::ConnectionError,
             0,
             "",
             "Couldn't connect to server",
             {}},
            {"server gone",
             [](TestHttpServer& s, HttpTestBase&) {
                 s.Text("/v", "1");
                 // The path has an answer set, so the failure can come only from the closed port.
                 // The Listen at the end of each round in the tests opens it again for the cases
                 // after this one.
                 s.Refuse();
                 return s.Url("/v");
             },
             RequestResult::ConnectionError,
             0,
             "",
             "Couldn't connect to server",
             {}},
            {"file", [fileUrl](TestHttpServer&, HttpTestBase&) { return fileUrl; }, RequestResult::Success, 0, "", "",
             AllByteValues()},
            {"file with a space in its name", [spaced](TestHttpServer&, HttpTestBase&) { return spaced; },
             RequestResult::Success, 0, "", "", text},
            {"missing file",
             [missing](TestHttpServer&, HttpTestBase&) { return missing; },
             RequestResult::ConnectionError,
             0,
             "",
             "Couldn't open file",
             {}},
            {"unsupported scheme",
             [](TestHttpServer&, HttpTestBase&) { return std::string("gopher://127.0.0.1/"); },
             RequestResult::ConnectionError,
             0,
             "",
             "gopher",
             {}},
        };
    }

    // A given `errorPart` wins, and `error` is then not looked at. With both empty the actual text
    // must be empty too, so a success that leaves an error behind fails here.
    static void ExpectError(const std::string& actual, const Case& c)
    {
        if (!c.errorPart.empty()) EXPECT_NE(actual.find(c.errorPart), std::string::npos) << c.name << ": " << actual;
        else EXPECT_EQ(actual, c.error) << c.name;
    }
};

TEST_F(Outcomes, DownloadRequest)
{
    for (const Case& c : Cases()) {
        // Calling `url` sets up the server and returns the address, so it has to run for each case
        // and before Start.
        auto request = DownloadRequest::Start(c.url(server, *this));
        ASSERT_TRUE(Complete(request)) << c.name;
        ExpectError(request->Error(), c);
        // After a connection error the body is left unchecked, as the table promises nothing about
        // it.
        if (c.result == RequestResult::Success || c.result == RequestResult::ProtocolError) {
            EXPECT_EQ(request->Bytes(), c.body) << c.name;
            // The string is built from a pair of iterators, so zero bytes count as content. The
            // binary body begins with one and would otherwise compare as empty.
            EXPECT_EQ(request->Text(), std::string(c.body.begin(), c.body.end())) << c.name;
            EXPECT_EQ(request->BytesReceived(), c.body.size()) << c.name;
        }
        // Needed after the "server gone" case, which leaves the server refusing connections.
        server.Listen();
    }
}

TEST_F(Outcomes, GetRequest)
{
    for (const Case& c : Cases()) {
        auto request = GetRequest::Create(c.url(server, *this));
        // Set before Send, because the setter throws once the request has been sent.
        request->SetUseHttpContinue(false); // as the boot sends it
        request->Send();
        ASSERT_TRUE(Complete(request)) << c.name;
        EXPECT_EQ(request->Result(), c.result) << c.name;
        // The code alone does not tell success: a file that was read and a refused port both give
        // 0, and only Result separates them.
        EXPECT_EQ(request->ResponseCode(), c.responseCode) << c.name;
        ExpectError(request->Error(), c);
        if (c.result == RequestResult::Success || c.result == RequestResult::ProtocolError) {
            EXPECT_EQ(request->Data(), c.body) << c.name;
        }
        server.Listen();
    }
}

} // namespace
