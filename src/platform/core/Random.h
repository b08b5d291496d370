// The engine's random source: one process-wide generator that tests fix with a seed, so that a
// random delay or pick is the same on every run. Main thread only.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    Random() = delete;

    // Restarts the sequence from a seed; the same seed gives the same numbers.
    static void SetSeed(std::uint32_t seed);
    // A number in [0, 1], both ends included.
    static float Value();
    // A number in [min, max], both ends included (min when max is below it).
    static float Range(float min, float max);
    // A whole number in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
};

} // namespace Engine
