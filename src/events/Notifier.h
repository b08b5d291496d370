// The notification bus: each subscribing object owns a notifier whose handlers come from the
// object's class table (see Subscribe.h). A notification goes to every notifier subscribed to
// its type, the latest subscriber first; asleep notifiers are skipped.
#pragma once

#include "events/Delegate.h"
#include "events/EnumValue.h"
#include "events/Notification.h"
#include "events/Subscribe.h"
#include "platform/core/base/Exceptions.h"

#include <any>
#include <cstdint>
#include <map>
#include <vector>

namespace Notify {

class Notifier {
public:
    using Receiver = Events::Delegate<void(const Notification&)>;

    // A notifier that targets itself.
    Notifier();
    // A notifier that targets target and subscribes every handler of its class table; throws
    // "Target is null,please use New Notifier() instead" for a null target and "{0} has added"
    // when the table marks one type twice.
    template <class T>
    explicit Notifier(T* target)
    {
        if (target == nullptr) throw Engine::ArgumentNullException("Target is null,please use New Notifier() instead");
        m_Target = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (requires { T::NotifySubscriptions(); }) {
            // no destructor runs for a failed construction: the types added before the error
            // must not keep routing to this object
            try {
                Init(target, T::NotifySubscriptions());
            } catch (...) {
                RemoveAll();
                throw;
            }
        }
    }
    // Leaves every routing list, so that no notification reaches a destroyed notifier.
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // The process-wide notifier, targeting itself.
    static Notifier& Instance();

    // Subscribes this notifier to type with the handler receiver.
    void Add(const EnumValue& type, Receiver receiver);
    // Drops the handler for type and leaves the routing list of type.
    void Remove(const EnumValue& type);
    // Remove for every type this notifier handles.
    void RemoveAll();
    // Sends a notification of type with the data to every subscribed notifier.
    void Send(const EnumValue& type, std::vector<std::any> datas = {});
    // Handlers run again.
    void Awake() { m_State = 1; }
    // Handlers are skipped; the subscriptions stay.
    void Sleep() { m_State = 0; }
    // RemoveAll, then forgets the handlers and the target.
    void Dispose();

    // The object reported as Target of what this notifier sends.
    void* Target() const { return m_Target; }
    // True when this notifier has a handler for type.
    bool Handles(const EnumValue& type) const { return m_DictAction.count(type) != 0; }
    // True while awake.
    bool IsAwake() const { return m_State == 1; }

private:
    template <class T, class C>
    void Init(T* target, const SubscribeTable<C>& table)
    {
        C* self = target;
        for (const auto& mark : table) Add(mark.GetSubscription(), Receiver(self, mark.GetMethod()));
    }

    std::map<EnumValue, Receiver> m_DictAction;
    void* m_Target = nullptr;
    std::uint8_t m_State = 1;

    static std::map<EnumValue, std::vector<Notifier*>>& s_DictNotifiers();
};

} // namespace Notify
