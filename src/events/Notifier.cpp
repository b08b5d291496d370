// The notification bus's routing table and delivery.
#include "events/Notifier.h"

#include <algorithm>

namespace Notify {

std::map<EnumValue, std::vector<Notifier*>>& Notifier::s_DictNotifiers()
{
    // never destroyed: notifiers with static lifetime leave it during exit, in any order
    static auto* table = new std::map<EnumValue, std::vector<Notifier*>>();
    return *table;
}

Notifier::Notifier() : m_Target(this) {}

Notifier::~Notifier() { RemoveAll(); }

Notifier& Notifier::Instance()
{
    static Notifier instance;
    return instance;
}

void Notifier::Add(const EnumValue& type, Receiver receiver)
{
    if (!receiver) throw Engine::ArgumentNullException("Receiver is null");
    if (m_DictAction.count(type) != 0) throw Engine::ArgumentException(type.ToString() + " has added");
    m_DictAction.emplace(type, std::move(receiver));
    auto& routed = s_DictNotifiers()[type];
    if (std::find(routed.begin(), routed.end(), this) == routed.end()) routed.push_back(this);
}

void Notifier::Remove(const EnumValue& type)
{
    m_DictAction.erase(type);
    auto found = s_DictNotifiers().find(type);
    if (found == s_DictNotifiers().end()) return;
    auto& routed = found->second;
    routed.erase(std::remove(routed.begin(), routed.end(), this), routed.end());
}

void Notifier::RemoveAll()
{
    std::vector<EnumValue> types;
    for (const auto& entry : m_DictAction) types.push_back(entry.first);
    for (const auto& type : types) Remove(type);
}

void Notifier::Send(const EnumValue& type, std::vector<std::any> datas)
{
    auto found = s_DictNotifiers().find(type);
    if (found == s_DictNotifiers().end()) return;
    Notification notification{type, std::move(datas), m_Target};
    auto& routed = found->second;
    // backwards, so that a handler may take its own notifier out of the list
    for (std::size_t at = routed.size(); at-- > 0;) {
        if (at >= routed.size()) continue;
        Notifier* receiver = routed[at];
        if (receiver == nullptr || receiver->m_State != 1) continue;
        auto handler = receiver->m_DictAction.find(type);
        if (handler == receiver->m_DictAction.end()) continue;
        // a copy, so that a handler that removes itself does not destroy what is running
        Receiver call = handler->second;
        call(notification);
    }
}

void Notifier::Dispose()
{
    RemoveAll();
    m_DictAction.clear();
    m_Target = nullptr;
}

} // namespace Notify
