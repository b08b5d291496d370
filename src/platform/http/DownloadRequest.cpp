// The simple download request over the HTTP client's worker.
#include "platform/http/DownloadRequest.h"

#include "platform/core/base/Exceptions.h"
#include "platform/http/TransferWorker.h"

namespace Engine::Http {

// Starts a transfer on the shared worker and mirrors its outcome. Start wires the transfer's
// hand-back to HandBack before submitting it; until then the body and progress are read straight
// from the transfer, while the error, status and done flag change only in HandBack or Dispose.
// Whichever of those two comes first settles the outcome.
std::shared_ptr<DownloadRequest> DownloadRequest::Start(const std::string& url, size_t maxBodyBytes)
{
    std::shared_ptr<DownloadRequest> request(new DownloadRequest(url));
    TransferOptions options;
    options.url = url;
    options.maxBodyBytes = maxBodyBytes;
    request->transfer_ = std::make_shared<Transfer>(std::move(options));
    // The captured pointer keeps the request alive even if the caller drops the returned one.
    request->transfer_->onHandedBack = [request] { request->HandBack(); };
    TransferWorker::Instance().Submit(request->transfer_);
    return request;
}

DownloadRequest::DownloadRequest(std::string url) : url_(std::move(url)) {}

// The worker keeps a running request alive, so by now its transfer is over or was dropped.
DownloadRequest::~DownloadRequest() = default;

std::string DownloadRequest::Text() const { return transfer_ ? transfer_->BodyText() : std::string(); }

std::vector<uint8_t> DownloadRequest::Bytes() const { return transfer_ ? transfer_->Body() : std::vector<uint8_t>(); }

std::vector<uint8_t> DownloadRequest::TakeBytes()
{
    if (!done_) throw InvalidOperationException("The body can only be taken once the request is done.");
    return transfer_ ? transfer_->TakeBody() : std::vector<uint8_t>();
}

size_t DownloadRequest::BytesReceived() const { return transfer_ ? transfer_->BytesReceived() : 0; }

// A failed request still shows the share that arrived: 50 of 200 bytes gives 0.25. A disposed one
// gives 0.
float DownloadRequest::Progress() const
{
    // Success counts as complete even when the size was never announced.
    if (done_ && !disposed_ && error_.empty()) return 1.0f;
    if (!transfer_ || disposed_) return 0.0f;
    const int64_t expected = transfer_->ExpectedBytes();
    if (expected <= 0) return 0.0f;
    const double share = static_cast<double>(transfer_->BytesReceived()) / static_cast<double>(expected);
    // Capped, since more bytes than announced may be counted.
    return share >= 1.0 ? 1.0f : static_cast<float>(share);
}

void DownloadRequest::Dispose()
{
    if (disposed_) return;
    disposed_ = true;
    if (!done_) {
        done_ = true;
        error_ = "Request aborted";
    }
    TransferWorker::Instance().Cancel(transfer_);
}

void DownloadRequest::HandBack()
{
    // A hand-back after Dispose must not overwrite the outcome already published.
    if (disposed_) return;
    error_ = transfer_->ErrorText();
    responseCode_ = transfer_->ResponseCode();
    done_ = true;
}

} // namespace Engine::Http
