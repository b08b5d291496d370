// Server side: the incoming connections that are up but have not shown their key yet, with a cap
// overall and one per source address. A keyless connection holds a slot of the host, so without
// the caps one host that keeps re-opening them locks every real player out. Ids grow with
// arrival, so the lowest id is the oldest pending connection. Used under the transport's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine::Transport {

class PendingPeers {
public:
    // maxTotal and maxPerAddress of at least 1 (0 counts as 1: a new connection always fits).
    PendingPeers(std::size_t maxTotal, std::size_t maxPerAddress);

    // Counts a new keyless connection from host; returns the ids of the older pending ones that
    // make room for it, oldest first (from the same address first, then from anywhere). The
    // caller drops them; they are already forgotten here.
    std::vector<std::int32_t> Add(std::int32_t id, const std::string& host);
    // Forgets a connection that showed its key or went away; unknown ids are ignored.
    void Remove(std::int32_t id);

    // How many connections wait for their key, overall and from one address.
    std::size_t Count() const { return m_HostOf.size(); }
    std::size_t CountFrom(const std::string& host) const;

private:
    void Forget(std::int32_t id, std::vector<std::int32_t>& dropped);

    std::size_t m_MaxTotal;
    std::size_t m_MaxPerAddress;
    std::map<std::int32_t, std::string> m_HostOf;           // oldest first
    std::map<std::string, std::set<std::int32_t>> m_ByHost; // each address's pending ids, oldest first
};

} // namespace Engine::Transport
