// A FIFO that one thread fills and another drains, under one lock.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace Synchronize::Game::Lockstep::Service::Modules {

// A FIFO that one thread fills and another drains.
template <class T>
class ConcurrentQueue {
public:
    // Appends one item.
    void Enqueue(T item)
    {
        std::lock_guard guard(m_Lock);
        m_Items.push_back(std::move(item));
    }
    // Takes the oldest item, if any.
    std::optional<T> TryDequeue()
    {
        std::lock_guard guard(m_Lock);
        if (m_Items.empty()) return std::nullopt;
        T item = std::move(m_Items.front());
        m_Items.pop_front();
        return item;
    }
    // Drops everything.
    void Clear()
    {
        std::lock_guard guard(m_Lock);
        m_Items.clear();
    }

private:
    std::mutex m_Lock;
    std::deque<T> m_Items;
};

} // namespace Synchronize::Game::Lockstep::Service::Modules
