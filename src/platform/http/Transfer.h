// One transfer of the HTTP client as both threads see it: the worker thread runs it through
// libcurl and fills in the body and the outcome; the main thread reads the body while it grows
// and the outcome once the transfer has been handed back (see TransferWorker).
#pragma once

#include "platform/http/RequestResult.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::Http {

// What to fetch and how.
struct TransferOptions {
    std::string url;
    double timeoutSeconds = 0;   // 0: no limit
    bool useHttpContinue = true; // false sends an empty "Expect:" so no 100-continue wait happens
    size_t maxBodyBytes = 0;     // 0: no limit; else a larger announced body is refused at once
                                 // and a body that grows past it is aborted
};

class Transfer {
public:
    explicit Transfer(TransferOptions options) : options_(std::move(options)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // What the transfer fetches and how.
    const TransferOptions& Options() const { return options_; }

    // --- any thread
    // Bytes of the body received so far.
    size_t BytesReceived() const { return received_.load(); }
    // The announced body length, or -1 while unknown.
    int64_t ExpectedBytes() const { return expected_.load(); }
    // A copy of the body received so far.
    std::vector<uint8_t> Body() const;
    // The body, moved out: afterwards the transfer holds none (for a finished transfer).
    std::vector<uint8_t> TakeBody();
    // The body received so far as text.
    std::string BodyText() const;
    // Marks the transfer cancelled and frees its body; the worker stops it at its next turn.
    void CancelAndFree();
    // True once CancelAndFree was called.
    bool IsCancelled() const { return cancelled_.load(); }

    // --- worker thread
    // Builds the libcurl handle; null when libcurl cannot make one.
    CURL* Open();
    // Records the outcome of the finished handle and releases it.
    void Close(CURLcode code);
    // The libcurl handle while the transfer runs, else null.
    CURL* Handle() const { return easy_; }

    // --- main thread, once the worker handed the transfer back
    // How it ended, with the error text ("" for success).
    RequestResult Result() const { return result_; }
    const std::string& ErrorText() const { return error_; }
    long ResponseCode() const { return responseCode_; }

    // Run on the main thread when the transfer is handed back; it holds the request alive so
    // that a request nobody keeps still completes. Cleared on hand-back and on cancel.
    std::function<void()> onHandedBack;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    TransferOptions options_;
    mutable std::mutex bodyMutex_;
    std::vector<uint8_t> body_;
    std::atomic<size_t> received_{0};
    std::atomic<int64_t> expected_{-1};
    std::atomic<bool> cancelled_{false};
    bool limitPassed_ = false;        // worker thread: the body grew past maxBodyBytes
    bool announcedPastLimit_ = false; // worker thread: its announced size passes maxBodyBytes

    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::string statusLine_;         // of the last response, e.g. "HTTP/1.1 404 Not Found"
    long long announcedLength_ = -1; // its Content-Length header, -1 when none

    RequestResult result_ = RequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
};

} // namespace Engine::Http
