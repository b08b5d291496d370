// The keyed event bus: one process-wide bus per pair of key type and data type. Listeners run on
// the thread that raises the event, in the order they were added.
//
// The buses are not locked. A service raises its events on its poll thread, so every listener
// (and every module, which adds its listeners when it is made) goes on the bus before the service
// starts, and comes off after it has shut down; adding or removing one while the poll thread
// raises events is a data race.
#pragma once

#include "events/Delegate.h"

#include <map>
#include <vector>

namespace Synchronize::Game::Lockstep::Evt {

template <class TKey, class TData>
class EventMgr {
public:
    using Action = Events::Delegate<void(TData)>;

    EventMgr() = delete;

    // Appends the callback under the key; adding it twice makes it run twice.
    static void AddListener(const TKey& type, Action action) { delegates()[type].push_back(std::move(action)); }

    // Removes the last occurrence of the callback under the key; the key's entry stays.
    static void RemoveListener(const TKey& type, const Action& action)
    {
        auto found = delegates().find(type);
        if (found == delegates().end()) return;
        auto& list = found->second;
        for (auto at = list.size(); at-- > 0;) {
            if (list[at] == action) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                return;
            }
        }
    }

    // Calls every callback under the key with the data, in the order they were added. The list
    // is taken as it is when the event is raised, as a multicast callback would be.
    static void TriggerEvent(const TKey& type, TData data)
    {
        auto found = delegates().find(type);
        if (found == delegates().end() || found->second.empty()) return;
        if (found->second.size() == 1) {
            Action only = found->second.front();
            only(data);
            return;
        }
        std::vector<Action> snapshot = found->second;
        for (auto& action : snapshot) action(data);
    }

    // Number of callbacks under the key (0 when it has no entry).
    static std::size_t ListenerCount(const TKey& type)
    {
        auto found = delegates().find(type);
        return found == delegates().end() ? 0 : found->second.size();
    }

private:
    static std::map<TKey, std::vector<Action>>& delegates()
    {
        // never destroyed: modules released during exit still leave their buses
        static auto* table = new std::map<TKey, std::vector<Action>>();
        return *table;
    }
};

} // namespace Synchronize::Game::Lockstep::Evt
