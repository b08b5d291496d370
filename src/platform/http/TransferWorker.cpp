// The worker thread over libcurl's multi interface, and the hand-back of finished transfers.
#include "platform/http/TransferWorker.h"

#include "platform/core/PlayerLoop.h"

namespace Engine::Http {

// Runs HTTP transfers on one background thread over a libcurl multi handle and passes their
// outcomes back to the main thread. A transfer enters through queued_, sits in running_ while
// libcurl works on it, and lands in finished_ once closed, where HandBackFinished picks it up.
// Those lists and stopping_ are shared under mutex_, while running_ belongs to the worker until
// that thread has been joined. Cancelling marks a transfer at once but leaves its handle to the
// worker, since a multi handle must not be driven from two threads at a time.
TransferWorker& TransferWorker::Instance()
{
    static TransferWorker worker;
    return worker;
}

TransferWorker::TransferWorker()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    frameHookId_ = PlayerLoop::AddFrameHook(FrameStage::RequestsComplete, [] { Instance().HandBackFinished(); });
    thread_ = std::thread([this] { Run(); });
}

TransferWorker::~TransferWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    // The join has to come before running_ and the multi handle are touched below, because the
    // worker uses both without a lock.
    if (thread_.joinable()) thread_.join();
    PlayerLoop::RemoveFrameHook(frameHookId_);

    // whatever is still under way at exit is dropped; breaking the hand-backs releases the
    // requests they keep alive
    for (auto& [easy, transfer] : running_) {
        curl_multi_remove_handle(multi_, easy);
        transfer->Close(CURLE_ABORTED_BY_CALLBACK); // its handle goes before libcurl does
        transfer->onHandedBack = nullptr;
    }
    running_.clear();
    for (auto* list : {&queued_, &cancelled_, &finished_}) {
        for (auto& transfer : *list) transfer->onHandedBack = nullptr;
        list->clear();
    }
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

void TransferWorker::Submit(std::shared_ptr<Transfer> transfer)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
}

void TransferWorker::Cancel(const std::shared_ptr<Transfer>& transfer)
{
    // The flag is set before the transfer is listed, so the worker either skips it in StartQueued
    // or, if it was started already, finds it in cancelled_ on a following turn.
    transfer->CancelAndFree();
    transfer->onHandedBack = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_.push_back(transfer);
    }
    curl_multi_wakeup(multi_);
}

void TransferWorker::HandBackFinished()
{
    std::vector<std::shared_ptr<Transfer>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the hand-backs run unlocked: one that submits or cancels a request
        // locks mutex_ again, which the same thread must not do while holding it.
        finished.swap(finished_);
    }
    for (auto& transfer : finished) {
        // A cancel can still arrive after the worker finished the transfer, even from an earlier
        // hand-back in this loop.
        if (transfer->IsCancelled()) continue;
        auto handBack = std::move(transfer->onHandedBack);
        transfer->onHandedBack = nullptr;
        if (handBack) handBack();
    }
}

bool TransferWorker::WaitForFinished(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedChanged_.wait_for(lock, limit, [this] { return !finished_.empty(); });
}

void TransferWorker::Run()
{
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> queued;
        std::vector<std::shared_ptr<Transfer>> cancelled;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            queued.swap(queued_);
            cancelled.swap(cancelled_);
        }
        StartQueued(queued);
        for (auto& transfer : cancelled) {
            CURL* easy = transfer->Handle();
            // A transfer that never started or has already finished has a null handle and needs
            // nothing more here.
            if (easy && running_.erase(easy)) {
                curl_multi_remove_handle(multi_, easy);
                transfer->Close(CURLE_ABORTED_BY_CALLBACK);
            }
        }
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        CollectFinished();
        // sleeps until a socket is ready, a timer is due, or Submit/Cancel/stop wakes it
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void TransferWorker::StartQueued(std::vector<std::shared_ptr<Transfer>>& queued)
{
    for (auto& transfer : queued) {
        if (transfer->IsCancelled()) continue;
        CURL* easy = transfer->Open();
        if (!easy) {
            Finish(transfer, CURLE_FAILED_INIT);
            continue;
        }
        CURLMcode added = curl_multi_add_handle(multi_, easy);
        if (added != CURLM_OK) {
            Finish(transfer, CURLE_FAILED_INIT);
            continue;
        }
        running_[easy] = transfer;
    }
}

void TransferWorker::CollectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Handle and result are copied out first, because the message is no longer valid once the
        // handle is removed.
        const CURLcode code = message->data.result;
        auto it = running_.find(easy);
        if (it == running_.end()) continue;
        std::shared_ptr<Transfer> transfer = it->second;
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        Finish(transfer, code);
    }
}

void TransferWorker::Finish(const std::shared_ptr<Transfer>& transfer, CURLcode code)
{
    // Closing before queueing means the main thread finds the outcome complete, and the handle
    // gone, when it takes the transfer from finished_.
    transfer->Close(code);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(transfer);
    }
    finishedChanged_.notify_all();
}

} // namespace Engine::Http
