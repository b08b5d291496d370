// Collapses floods of like log lines. The first few lines of a kind are written as they come;
// after that they are only counted, and one summary a period (a second by default) tells how
// many were held back. A kind that stays quiet for a whole period starts afresh. Kinds are the
// caller's own fixed names, never outside input, so the table stays as small as the program's
// list of kinds. Not locked: one thread uses a filter.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LogRepeatFilter {
public:
    using Clock = std::chrono::steady_clock;

    // What a kind held back since its last summary (or the start of its burst).
    struct Summary {
        std::string Kind;
        std::uint64_t HeldBack = 0;
        Clock::duration Over{};
    };

    explicit LogRepeatFilter(std::size_t firstLines = 5, Clock::duration period = std::chrono::seconds(1));

    // True when a line of this kind is to be written now; false when it is only counted.
    bool Admit(const std::string& kind, Clock::time_point now = Clock::now());
    // The summaries due at now: one for each kind that held lines back and whose period has
    // passed. Call it often (after each batch of work), also when nothing new was logged.
    std::vector<Summary> TakeDue(Clock::time_point now = Clock::now());
    // The summaries of everything still held back, due or not (when the program ends).
    std::vector<Summary> TakeAll(Clock::time_point now = Clock::now());

private:
    std::vector<Summary> Take(Clock::time_point now, bool all);

    struct Burst {
        std::size_t shown = 0;
        std::uint64_t heldBack = 0;
        Clock::time_point since; // start of the burst, then of the last summary
        Clock::time_point lastSeen;
    };

    std::size_t m_FirstLines;
    Clock::duration m_Period;
    std::map<std::string, Burst> m_Bursts;
};
