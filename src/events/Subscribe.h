// The mark of a notification handler. A class lists its handlers in a static table
//
//     static Notify::SubscribeTable<MyView> NotifySubscriptions()
//     { return {{Msg::Opened, &MyView::OnOpened}, {Msg::Closed, &MyView::OnClosed}}; }
//
// which a notifier targeting an object of that class (or of a class derived from it) reads at
// construction. Handlers take one Notification and return nothing; any other shape does not
// compile. A derived class that adds handlers lists its base's table too (Include).
#pragma once

#include "events/EnumValue.h"
#include "events/Notification.h"

#include <type_traits>
#include <vector>

namespace Notify {

template <class T>
class Subscribe {
public:
    using Method = void (T::*)(const Notification&);

    // Marks method as the handler of the notification type.
    Subscribe(EnumValue type, Method method) : m_Type(std::move(type)), m_Method(method) {}

    // Takes over a base class's mark (a method of the base is a method of T).
    template <class Base>
        requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>)
    Subscribe(const Subscribe<Base>& base) : m_Type(base.GetSubscription()), m_Method(base.GetMethod())
    {
    }

    // The notification type that the marked method handles.
    const EnumValue& GetSubscription() const { return m_Type; }
    // The marked method.
    Method GetMethod() const { return m_Method; }

private:
    EnumValue m_Type;
    Method m_Method;
};

template <class T>
using SubscribeTable = std::vector<Subscribe<T>>;

// A base class's table followed by the derived class's own marks.
template <class T, class Base>
SubscribeTable<T> Include(const SubscribeTable<Base>& base, SubscribeTable<T> own)
{
    SubscribeTable<T> all(base.begin(), base.end());
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

} // namespace Notify
