// The caps on keyless connections: the oldest pending connection gives way to a new one.
#include "platform/transport/PendingPeers.h"

#include <algorithm>

namespace Engine::Transport {

PendingPeers::PendingPeers(std::size_t maxTotal, std::size_t maxPerAddress)
    : m_MaxTotal(std::max<std::size_t>(maxTotal, 1)), m_MaxPerAddress(std::max<std::size_t>(maxPerAddress, 1))
{
}

std::vector<std::int32_t> PendingPeers::Add(std::int32_t id, const std::string& host)
{
    std::vector<std::int32_t> dropped;
    // the same address pays first, so that a flood from one host evicts only its own
    auto own = m_ByHost.find(host);
    while (own != m_ByHost.end() && own->second.size() >= m_MaxPerAddress) {
        Forget(*own->second.begin(), dropped);
        own = m_ByHost.find(host);
    }
    while (m_HostOf.size() >= m_MaxTotal) Forget(m_HostOf.begin()->first, dropped);
    m_HostOf[id] = host;
    m_ByHost[host].insert(id);
    return dropped;
}

void PendingPeers::Remove(std::int32_t id)
{
    std::vector<std::int32_t> ignored;
    Forget(id, ignored);
}

std::size_t PendingPeers::CountFrom(const std::string& host) const
{
    auto found = m_ByHost.find(host);
    return found == m_ByHost.end() ? 0 : found->second.size();
}

void PendingPeers::Forget(std::int32_t id, std::vector<std::int32_t>& dropped)
{
    auto entry = m_HostOf.find(id);
    if (entry == m_HostOf.end()) return;
    auto byHost = m_ByHost.find(entry->second);
    if (byHost != m_ByHost.end()) {
        byHost->second.erase(id);
        if (byHost->second.empty()) m_ByHost.erase(byHost); // an address with nothing pending costs nothing
    }
    m_HostOf.erase(entry);
    dropped.push_back(id);
}

} // namespace Engine::Transport
