// The GET request: an HTTP GET (or a file:// read) with a response code and a result kind.
// Made with Create, set up, then sent; it never blocks a frame and becomes done on the main
// thread. It ends as a connection error when it has not finished within its time-out, and as a
// data-processing error when its body passes its limit (DefaultMaxBodyBytes unless set).
//
//   auto request = Engine::Http::GetRequest::Create(url);
//   request->SetUseHttpContinue(false);
//   request->Send();
//   co_await Engine::Wait::For(request);
//   if (request->Result() == Engine::Http::RequestResult::Success) Use(request->Text());
#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/http/BodyLimit.h"
#include "platform/http/RequestResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Http {

class Transfer;

class GetRequest : public AsyncOperation, public std::enable_shared_from_this<GetRequest> {
public:
    // The seconds a request may take unless set otherwise.
    static constexpr double DefaultTimeoutSeconds = 30.0;

    // A request for the URL, not yet sent.
    static std::shared_ptr<GetRequest> Create(const std::string& url);
    ~GetRequest() override;
    GetRequest(const GetRequest&) = delete;
    GetRequest& operator=(const GetRequest&) = delete;

    // Switches the HTTP continue handshake (on by default); before Send only.
    void SetUseHttpContinue(bool use);
    // The seconds after which an unfinished request ends as a connection error; 0 for no
    // limit. Before Send only; negative values are refused.
    void SetTimeoutSeconds(double seconds);
    // The time-out in seconds (0: none).
    double TimeoutSeconds() const { return timeoutSeconds_; }
    // The largest body accepted (0: no limit): a larger announced one is refused at once, one
    // that grows past it is aborted. Before Send only.
    void SetMaxBodyBytes(size_t bytes);
    // The body limit in bytes (0: none).
    size_t MaxBodyBytes() const { return maxBodyBytes_; }
    // Starts the request; once only.
    void Send();

    // True once the outcome is visible on the main thread (or the request was disposed).
    bool IsDone() const override { return done_; }
    // The HTTP status code of the last response; 0 before one arrived and for file:// reads.
    long ResponseCode() const { return responseCode_; }
    // InProgress until done; then how it ended.
    RequestResult Result() const { return result_; }
    // "" when none; otherwise what went wrong (for a status of 400 or more its status line).
    std::string Error() const { return error_; }
    // The body received so far, as text.
    std::string Text() const;
    // The body received so far, byte for byte.
    std::vector<uint8_t> Data() const;
    // The URL it asks for.
    const std::string& Url() const { return url_; }
    // Stops the request and frees what it received. A pending (or never sent) request becomes
    // done as a connection error "Request aborted"; a finished one keeps its outcome.
    void Dispose();

private:
    explicit GetRequest(std::string url);
    void HandBack();

    std::string url_;
    bool useHttpContinue_ = true;
    double timeoutSeconds_ = DefaultTimeoutSeconds;
    size_t maxBodyBytes_ = DefaultMaxBodyBytes;
    std::shared_ptr<Transfer> transfer_;
    bool done_ = false;
    bool disposed_ = false;
    long responseCode_ = 0;
    RequestResult result_ = RequestResult::InProgress;
    std::string error_;
};

} // namespace Engine::Http
