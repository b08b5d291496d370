// The HTTP client's worker: one thread that runs every transfer through one libcurl multi
// handle, so that no request ever blocks a frame. It starts on first use and stops when the
// process exits. Finished transfers wait in a queue until the main thread takes them (at the
// player loop's RequestsComplete stage, or through Http::PumpCompleted).
#pragma once

#include "platform/http/Transfer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::Http {

class TransferWorker {
public:
    // The process's worker, started on first use.
    static TransferWorker& Instance();
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // Hands a transfer to the worker thread.
    void Submit(std::shared_ptr<Transfer> transfer);
    // Stops a transfer and frees what it received; its hand-back is dropped.
    void Cancel(const std::shared_ptr<Transfer>& transfer);
    // Runs the hand-back of every finished transfer (main thread).
    void HandBackFinished();
    // Blocks until a finished transfer waits for hand-back or the time is up; true when one waits.
    bool WaitForFinished(std::chrono::milliseconds limit);

private:
    TransferWorker();
    void Run();
    void StartQueued(std::vector<std::shared_ptr<Transfer>>& queued);
    void CollectFinished();
    void Finish(const std::shared_ptr<Transfer>& transfer, CURLcode code);

    CURLM* multi_ = nullptr;
    std::thread thread_;
    int frameHookId_ = 0;

    std::mutex mutex_; // guards what follows up to the worker-only part
    std::condition_variable finishedChanged_;
    std::vector<std::shared_ptr<Transfer>> queued_;
    std::vector<std::shared_ptr<Transfer>> cancelled_;
    std::vector<std::shared_ptr<Transfer>> finished_;
    bool stopping_ = false;

    // worker thread only: the transfers inside the multi handle
    std::map<CURL*, std::shared_ptr<Transfer>> running_;
};

} // namespace Engine::Http
