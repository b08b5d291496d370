// Main-thread entry points of the HTTP client.
#include "platform/http/Http.h"

#include "platform/http/TransferWorker.h"

#include <algorithm>

namespace Engine::Http {

void PumpCompleted() { TransferWorker::Instance().HandBackFinished(); }

bool WaitForCompleted(double maxSeconds)
{
    // capped, since a longer wait (or an infinite one) does not fit the clock's arithmetic; a
    // million seconds is as good as no limit here
    const double seconds = maxSeconds > 0 ? std::min(maxSeconds, 1e6) : 0.0;
    const auto limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
    return TransferWorker::Instance().WaitForFinished(limit);
}

} // namespace Engine::Http
