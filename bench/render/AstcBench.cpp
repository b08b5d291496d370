// ASTC 4x4 compression of a 256 x 256 atlas-like picture at both efforts, in megapixels per
// second, beside a plain copy of the same texels (the floor of any texel work).
#include "platform/render/AstcCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Engine;

namespace {

constexpr int Side = 256;

// 64 cells of UI art: rounded panels with a gradient fill, an anti-aliased edge and transparent
// corners, each cell in its own colours.
std::vector<Color32> AtlasLike()
{
    std::vector<Color32> texels(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int cell = (y / 32) * 8 + x / 32;
            const float cx = x % 32 - 15.5f, cy = y % 32 - 15.5f;
            // distance outside a rounded square of half-side 13 and corner radius 5
            const float dx = std::max(std::abs(cx) - 8.0f, 0.0f), dy = std::max(std::abs(cy) - 8.0f, 0.0f);
            const float outside = std::sqrt(dx * dx + dy * dy) - 5.0f;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            const float shade = 0.6f + 0.4f * (cy + 16) / 32;
            texels[y * Side + x] = {
                static_cast<uint8_t>((40 + cell * 3) * shade), static_cast<uint8_t>((200 - cell * 2) * shade),
                static_cast<uint8_t>((90 + (cell * 37) % 160) * shade), static_cast<uint8_t>(255 * coverage)};
        }
    return texels;
}

void Compress(benchmark::State& state, bool highQuality)
{
    const std::vector<Color32> texels = AtlasLike();
    for (auto _ : state) benchmark::DoNotOptimize(Astc::Compress4x4(texels, Side, Side, highQuality));
    state.counters["MP/s"] = benchmark::Counter(Side * Side / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Astc256_Medium(benchmark::State& state) { Compress(state, false); }
BENCHMARK(BM_Astc256_Medium)->Unit(benchmark::kMillisecond);

void BM_Astc256_Thorough(benchmark::State& state) { Compress(state, true); }
BENCHMARK(BM_Astc256_Thorough)->Unit(benchmark::kMillisecond);

void BM_Astc256_Decode(benchmark::State& state)
{
    const std::vector<uint8_t> blocks = Astc::Compress4x4(AtlasLike(), Side, Side, false);
    for (auto _ : state) benchmark::DoNotOptimize(Astc::Decompress4x4(blocks, Side, Side));
    state.counters["MP/s"] = benchmark::Counter(Side * Side / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Astc256_Decode)->Unit(benchmark::kMillisecond);

void BM_Texels256_PlainCopy(benchmark::State& state)
{
    const std::vector<Color32> texels = AtlasLike();
    std::vector<Color32> copy(texels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), texels.data(), texels.size() * sizeof(Color32));
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(Side * Side / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Texels256_PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
