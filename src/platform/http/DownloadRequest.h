// The simple download request: fetches an http://, https:// or file:// URL without blocking a
// frame. While it runs, the bytes received so far can be read; once done (made visible on the
// main thread) it reports an error text ("" on success), the received text and bytes.
// It has no time-out of its own: whoever starts it decides when to give up and disposes it.
// Its body has a limit (DefaultMaxBodyBytes unless the caller names one): a larger announced
// body is refused before any of it arrives, and a body that grows past the limit is aborted.
// Start may be called from any thread (a log hook may fire off the main thread); the other
// calls belong to the main thread, where the outcome is published.
//
//   auto request = Engine::Http::DownloadRequest::Start(url);
//   co_await Engine::Wait::For(request);
//   if (request->Error().empty()) Use(request->Bytes());
#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/http/BodyLimit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Http {

class Transfer;

class DownloadRequest : public AsyncOperation {
public:
    // Starts fetching the URL, accepting a body of up to maxBodyBytes (0: no limit). A request
    // nobody keeps still runs to its end.
    static std::shared_ptr<DownloadRequest> Start(const std::string& url, size_t maxBodyBytes = DefaultMaxBodyBytes);
    ~DownloadRequest() override;
    DownloadRequest(const DownloadRequest&) = delete;
    DownloadRequest& operator=(const DownloadRequest&) = delete;

    // True once the outcome is visible on the main thread (or the request was disposed).
    bool IsDone() const override { return done_; }
    // "" when none; otherwise what went wrong (refused connection, unknown host, an HTTP status
    // of 400 or more as its status line such as "HTTP/1.1 404 Not Found", an unreadable file, a
    // body past the limit).
    const std::string& Error() const { return error_; }
    // The HTTP status of the last response once done; 0 before, for file:// reads and when no
    // response came.
    long ResponseCode() const { return responseCode_; }
    // The body received so far, as text.
    std::string Text() const;
    // The body received so far, byte for byte (a copy).
    std::vector<uint8_t> Bytes() const;
    // The body, moved out without a copy once done; afterwards Bytes() and Text() are empty.
    // Raises InvalidOperationException while the request is still running.
    std::vector<uint8_t> TakeBytes();
    // How many body bytes have arrived so far (also while the transfer runs).
    size_t BytesReceived() const;
    // The share of the announced body received so far, 0 to 1 (0 while the size is unknown,
    // 1 once done without an error).
    float Progress() const;
    // The URL it fetches.
    const std::string& Url() const { return url_; }
    // Stops the transfer and frees what it received. A pending request becomes done with the
    // error "Request aborted"; a finished one keeps its error text. Safe to query afterwards.
    void Dispose();

private:
    explicit DownloadRequest(std::string url);
    void HandBack();

    std::string url_;
    std::shared_ptr<Transfer> transfer_;
    bool done_ = false;
    bool disposed_ = false;
    long responseCode_ = 0;
    std::string error_;
};

} // namespace Engine::Http
