// The random source over a Mersenne twister, seeded from the system once unless a seed is given.
#include "platform/core/Random.h"

#include <random>

namespace Engine {
namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

void Random::SetSeed(std::uint32_t seed) { Generator().seed(seed); }

float Random::Value()
{
    // 24 bits: every value is exact in a float, and 1 itself can come out
    return static_cast<float>(Generator()() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max)
{
    if (!(max > min)) return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // the 64-bit draw keeps the bias of the remainder far below anything a game can see
    std::uint64_t draw = (static_cast<std::uint64_t>(Generator()()) << 32) | Generator()();
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

} // namespace Engine
