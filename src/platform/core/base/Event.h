// An event with any number of listeners, called in the order they were added. Listeners are
// identity callbacks (see Callback.h), so a component removes its own listener by naming itself
// and its method again. Raising takes the list as it is at that moment: a listener added while
// the event runs is first called next time, and one removed while it runs is still called this
// time, as a multicast callback would be.
//
// Main thread only; the event is not locked.
#pragma once

#include "platform/core/base/Callback.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Listener = Callback<void(Args...)>;

    Event() = default;
    // A copy has the same listeners; later changes to either do not reach the other.
    Event(const Event& other) : listeners_(other.listeners_) {}
    Event& operator=(const Event& other)
    {
        listeners_ = other.listeners_;
        return *this;
    }

    // Appends a listener; adding it twice makes it run twice. An empty callback is ignored.
    void AddListener(Listener listener)
    {
        if (!listener) return;
        Writable().push_back(std::move(listener));
    }

    // Removes the last occurrence of the listener; false when it was not there.
    bool RemoveListener(const Listener& listener)
    {
        if (!listeners_) return false;
        for (std::size_t at = listeners_->size(); at-- > 0;) {
            if ((*listeners_)[at] == listener) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                return true;
            }
        }
        return false;
    }

    // Removes every listener bound to the target object (a component going away).
    void RemoveListenersOf(const void* target)
    {
        if (!listeners_ || !target) return;
        auto& list = Writable();
        std::erase_if(list, [&](const Listener& l) { return l.Target() == target; });
    }

    // Removes every listener.
    void RemoveAllListeners() { listeners_.reset(); }

    // The number of listeners.
    std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

    // True when an equal listener is there.
    bool HasListener(const Listener& listener) const
    {
        if (!listeners_) return false;
        for (const Listener& l : *listeners_)
            if (l == listener) return true;
        return false;
    }

    // Calls every listener with the arguments, in the order they were added.
    void Invoke(Args... args) const
    {
        if (!listeners_) return;
        // the list is shared while it runs, so that changes made by listeners copy it first
        std::shared_ptr<const std::vector<Listener>> running = listeners_;
        for (const Listener& listener : *running) listener(args...);
    }

private:
    // The list to change, copied first when a running Invoke (or a copy of the event) shares it.
    std::vector<Listener>& Writable()
    {
        if (!listeners_) listeners_ = std::make_shared<std::vector<Listener>>();
        else if (listeners_.use_count() > 1) listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
        return *listeners_;
    }

    std::shared_ptr<std::vector<Listener>> listeners_;
};

} // namespace Engine
