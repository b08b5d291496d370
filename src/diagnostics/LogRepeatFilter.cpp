// The log repeat filter: counts per kind, summaries once a period.
#include "diagnostics/LogRepeatFilter.h"

// Decides for each kind whether a line is written or counted, and later turns the counts into
// summaries. Admit creates and updates a kind's burst; Take walks the same table, reports and
// zeroes the held-back counts and drops idle entries, after which Admit lets that kind's first
// lines through again.
LogRepeatFilter::LogRepeatFilter(std::size_t firstLines, Clock::duration period)
    : m_FirstLines(firstLines), m_Period(period)
{
}

bool LogRepeatFilter::Admit(const std::string& kind, Clock::time_point now)
{
    auto [entry, fresh] = m_Bursts.try_emplace(kind);
    Burst& burst = entry->second;
    if (fresh) burst.since = now;
    burst.lastSeen = now;
    if (burst.shown < m_FirstLines) {
        ++burst.shown;
        return true;
    }
    ++burst.heldBack;
    return false;
}

std::vector<LogRepeatFilter::Summary> LogRepeatFilter::TakeDue(Clock::time_point now) { return Take(now, false); }

std::vector<LogRepeatFilter::Summary> LogRepeatFilter::TakeAll(Clock::time_point now) { return Take(now, true); }

std::vector<LogRepeatFilter::Summary> LogRepeatFilter::Take(Clock::time_point now, bool all)
{
    std::vector<Summary> due;
    for (auto entry = m_Bursts.begin(); entry != m_Bursts.end();) {
        Burst& burst = entry->second;
        if (burst.heldBack > 0 && (all || now - burst.since >= m_Period)) {
            due.push_back({entry->first, burst.heldBack, now - burst.since});
            // shown keeps its value, so a kind that goes on logging stays counted only. With
            // m_FirstLines 5, eight lines give five written and a summary of three; a ninth is
            // held back too.
            burst.heldBack = 0;
            burst.since = now;
        } else if (burst.heldBack == 0 && now - burst.lastSeen >= m_Period && now - burst.since >= m_Period) {
            entry = m_Bursts.erase(entry); // quiet for a whole period: the next line starts a new burst
            continue;
        }
        ++entry;
    }
    return due;
}
