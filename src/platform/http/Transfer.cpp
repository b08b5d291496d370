// libcurl set-up of one transfer and the reading of its outcome.
#include "platform/http/Transfer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <strings.h>

namespace Engine::Http {

namespace {

// Hosts that never go through a proxy: loopback always, then whatever the environment adds.
// (Setting the option replaces the environment's no_proxy, so that list is carried over.)
const std::string& NoProxyHosts()
{
    static const std::string hosts = [] {
        std::string list = "localhost,127.0.0.0/8,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            const char* value = std::getenv(name);
            if (value && *value) {
                list += ",";
                list += value;
                break;
            }
        }
        return list;
    }();
    return hosts;
}

// libcurl failures that come from handling the received data rather than from reaching the peer.
bool IsDataProcessingFailure(CURLcode code)
{
    return code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_FILESIZE_EXCEEDED;
}

// libcurl refuses a URL with a raw space, which a "file://" + path URL has whenever a folder
// name does; spaces and control bytes are sent percent-encoded instead, the rest as given.
std::string EncodeUnsafeBytes(const std::string& url)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string TrimLine(const char* data, size_t length)
{
    while (length > 0 && (data[length - 1] == '\r' || data[length - 1] == '\n' || data[length - 1] == ' ')) --length;
    return std::string(data, length);
}

} // namespace

Transfer::~Transfer()
{
    // normally released by Close on the worker; this covers a transfer dropped at shut-down
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
}

std::vector<uint8_t> Transfer::Body() const
{
    std::lock_guard<std::mutex> lock(bodyMutex_);
    return body_;
}

std::vector<uint8_t> Transfer::TakeBody()
{
    std::lock_guard<std::mutex> lock(bodyMutex_);
    std::vector<uint8_t> body;
    body.swap(body_);
    return body;
}

std::string Transfer::BodyText() const
{
    std::lock_guard<std::mutex> lock(bodyMutex_);
    return std::string(body_.begin(), body_.end());
}

void Transfer::CancelAndFree()
{
    std::lock_guard<std::mutex> lock(bodyMutex_);
    cancelled_ = true;
    std::vector<uint8_t>().swap(body_);
    received_ = 0;
}

CURL* Transfer::Open()
{
    easy_ = curl_easy_init();
    if (!easy_) return nullptr;
    curl_easy_setopt(easy_, CURLOPT_URL, EncodeUnsafeBytes(options_.url).c_str()); // libcurl copies it
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // a server may redirect to another server, never to a local file
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, NoProxyHosts().c_str());
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Stagehand");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // a local file (the cached or packaged game module) is read in large steps, not 16 KiB ones
    if (options_.url.rfind("file:", 0) == 0) curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, 512L * 1024);
    // a limit past what a long holds in milliseconds is never reached: it is left as no limit
    // rather than converted, which would wrap it round to a negative, hence 1 ms, limit
    const double timeoutMs = options_.timeoutSeconds * 1000.0;
    if (timeoutMs > 0 && timeoutMs < static_cast<double>(std::numeric_limits<long>::max())) {
        long ms = static_cast<long>(timeoutMs);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
    }
    // libcurl refuses a larger announced body before any of it arrives; OnBody stops one whose
    // length was not announced (or was announced falsely)
    if (options_.maxBodyBytes > 0)
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    if (!options_.useHttpContinue) {
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }
    return easy_;
}

void Transfer::Close(CURLcode code)
{
    if (easy_) {
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    }
    const std::string limit = std::to_string(options_.maxBodyBytes);
    if (code == CURLE_FILESIZE_EXCEEDED || (code != CURLE_OK && announcedPastLimit_)) {
        // libcurl refuses before it takes the length over, so the header's own value is used
        curl_off_t announced = announcedLength_;
        if (announced < 0 && easy_) curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        result_ = RequestResult::DataProcessingError;
        error_ = "Body refused: " +
                 (announced >= 0 ? std::to_string(announced) + " bytes announced" : std::string("its size")) +
                 ", the limit is " + limit + " bytes";
    } else if (code != CURLE_OK && limitPassed_) {
        result_ = RequestResult::DataProcessingError;
        error_ = "Body aborted: it grew past the limit of " + limit + " bytes";
    } else if (code != CURLE_OK) {
        result_ = IsDataProcessingFailure(code) ? RequestResult::DataProcessingError : RequestResult::ConnectionError;
        error_ = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    } else if (responseCode_ >= 400) {
        result_ = RequestResult::ProtocolError;
        error_ = statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_;
    } else {
        result_ = RequestResult::Success;
        error_.clear();
    }
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (headers_) curl_slist_free_all(headers_);
    headers_ = nullptr;
}

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<Transfer*>(self);
    const size_t length = size * count;
    std::lock_guard<std::mutex> lock(transfer->bodyMutex_);
    if (transfer->cancelled_) return 0; // makes libcurl stop this transfer
    const size_t limit = transfer->options_.maxBodyBytes;
    if (limit > 0 && length > limit - transfer->body_.size()) {
        transfer->limitPassed_ = true;
        std::vector<uint8_t>().swap(transfer->body_);
        return 0;
    }
    try {
        if (transfer->expected_ < 0) {
            // the headers are in by the first body bytes, so the announced length is known now;
            // within the limit, room for all of it at once spares the copies of a growing body
            curl_off_t announced = -1;
            if (curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced >= 0) {
                transfer->expected_ = static_cast<int64_t>(announced);
                if (limit > 0 && static_cast<uint64_t>(announced) > limit) {
                    // libcurl checks HTTP announcements itself, but not the size of a file:// read
                    transfer->announcedPastLimit_ = true;
                    return 0;
                }
                if (limit > 0) transfer->body_.reserve(static_cast<size_t>(announced));
            }
        }
        std::vector<uint8_t>& body = transfer->body_;
        if (limit > 0 && body.capacity() - body.size() < length) // grow as usual, but never past the limit
            body.reserve(std::min(limit, std::max(body.size() + length, 2 * body.capacity())));
        body.insert(body.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    transfer->received_ += length;
    return length;
}

size_t Transfer::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<Transfer*>(self);
    const size_t length = size * count;
    // each response of a redirect chain starts with its status line; the last one counts
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        transfer->statusLine_ = TrimLine(data, length);
        transfer->announcedLength_ = -1;
    } else if (length > 15 && strncasecmp(data, "Content-Length:", 15) == 0) {
        std::string value = TrimLine(data + 15, length - 15);
        char* end = nullptr;
        long long parsed = std::strtoll(value.c_str(), &end, 10);
        if (end != value.c_str() && parsed >= 0) transfer->announcedLength_ = parsed;
    }
    return length;
}

} // namespace Engine::Http
