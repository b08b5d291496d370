// The GET request over the HTTP client's worker.
#include "platform/http/GetRequest.h"

#include "platform/core/base/Exceptions.h"
#include "platform/http/TransferWorker.h"

#include <cmath>

namespace Engine::Http {

// Holds the settings of one GET until Send copies them into a transfer for the shared worker. A
// non-null transfer marks the request as sent, which locks the setters and bars a second Send.
// HandBack later copies the status, result and error over and marks it done, unless Dispose has
// already settled the outcome.
std::shared_ptr<GetRequest> GetRequest::Create(const std::string& url)
{
    // The constructor is private, so every request is born in a shared_ptr, which shared_from_this
    // in Send relies on.
    return std::shared_ptr<GetRequest>(new GetRequest(url));
}

GetRequest::GetRequest(std::string url) : url_(std::move(url)) {}

// The worker keeps a sent request alive, so by now its transfer is over or was dropped.
GetRequest::~GetRequest() = default;

void GetRequest::SetUseHttpContinue(bool use)
{
    // Send has copied the options by then, so a later change would silently have no effect.
    if (transfer_ || disposed_)
        throw InvalidOperationException("The HTTP continue handshake can only be set before the request is sent.");
    useHttpContinue_ = use;
}

void GetRequest::SetTimeoutSeconds(double seconds)
{
    if (transfer_ || disposed_)
        throw InvalidOperationException("The time-out can only be set before the request is sent.");
    // The negated comparison also refuses NaN, which a plain `seconds < 0` would let through; 0
    // passes.
    if (!(seconds >= 0) || std::isinf(seconds))
        throw ArgumentOutOfRangeException("The time-out must be 0 (none) or a positive number of seconds.");
    timeoutSeconds_ = seconds;
}

void GetRequest::SetMaxBodyBytes(size_t bytes)
{
    if (transfer_ || disposed_)
        throw InvalidOperationException("The body limit can only be set before the request is sent.");
    maxBodyBytes_ = bytes;
}

void GetRequest::Send()
{
    if (disposed_) throw InvalidOperationException("The request was disposed.");
    if (transfer_) throw InvalidOperationException("The request was already sent.");
    TransferOptions options;
    options.url = url_;
    options.timeoutSeconds = timeoutSeconds_;
    options.useHttpContinue = useHttpContinue_;
    options.maxBodyBytes = maxBodyBytes_;
    transfer_ = std::make_shared<Transfer>(std::move(options));
    // the hand-back keeps this request alive until its transfer is over
    transfer_->onHandedBack = [self = shared_from_this()] { self->HandBack(); };
    // Submitted last, once the options and the hand-back are in place.
    TransferWorker::Instance().Submit(transfer_);
}

std::string GetRequest::Text() const { return transfer_ ? transfer_->BodyText() : std::string(); }

std::vector<uint8_t> GetRequest::Data() const { return transfer_ ? transfer_->Body() : std::vector<uint8_t>(); }

void GetRequest::Dispose()
{
    if (disposed_) return;
    disposed_ = true;
    // Also covers a request that was never sent, so code waiting on it still sees it done.
    if (!done_) {
        done_ = true;
        result_ = RequestResult::ConnectionError;
        error_ = "Request aborted";
    }
    // Without a Send there is no transfer to cancel.
    if (transfer_) TransferWorker::Instance().Cancel(transfer_);
}

void GetRequest::HandBack()
{
    // Keeps the aborted outcome when the transfer is handed back after Dispose.
    if (disposed_) return;
    responseCode_ = transfer_->ResponseCode();
    result_ = transfer_->Result();
    error_ = transfer_->ErrorText();
    done_ = true;
}

} // namespace Engine::Http
