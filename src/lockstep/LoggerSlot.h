// The slot that holds the services' shared logger. The host may replace the logger at any time,
// while the poll and checker threads write through it: every read takes its own copy of the
// pointer under a lock, so a replaced logger lives on until the last reader lets go of it.
#pragma once

#include "platform/core/base/ILogger.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Synchronize::Game::Lockstep::Service::Core {

class LoggerSlot {
public:
    LoggerSlot() = default;
    LoggerSlot(const LoggerSlot&) = delete;
    LoggerSlot& operator=(const LoggerSlot&) = delete;

    // Replaces the logger (null: none).
    void operator=(std::shared_ptr<ILogger> logger) { store(std::move(logger)); }
    // Replaces the logger (null: none).
    void store(std::shared_ptr<ILogger> logger)
    {
        {
            std::lock_guard guard(m_Lock);
            m_Logger.swap(logger);
        }
        // the old one is let go outside the lock: its destructor may log
    }
    // The logger now (null when none), to keep while it is used.
    std::shared_ptr<ILogger> load() const
    {
        std::lock_guard guard(m_Lock);
        return m_Logger;
    }

private:
    mutable std::mutex m_Lock;
    std::shared_ptr<ILogger> m_Logger;
};

} // namespace Synchronize::Game::Lockstep::Service::Core
