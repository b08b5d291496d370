// Main-thread entry points of the HTTP client.
#include "platform/http/Http.h"

#include "platform/http/TransferWorker.h"

namespace Engine::Http {

void PumpCompleted()
{
    TransferWorker::Instance().HandBackFinished();
}

bool WaitForCompleted(double maxSeconds)
{
    const auto limit = std::chrono::milliseconds(maxSeconds > 0 ? static_cast<long long>(maxSeconds * 1000.0) : 0);
    return TransferWorker::Instance().WaitForFinished(limit);
}

} // namespace Engine::Http
