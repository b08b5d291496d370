// The atlas builder placing 64 images of 128 x 128 from memory into an atlas with room for them
// (queue, place, upload mark, sprites; one pack per iteration, the sprites removed again between
// iterations, outside the timing), beside one plain memcpy per image of the same texels into a
// buffer of the atlas's size. (The compression of a full atlas is measured in bench_render.)
#include "atlas/AssetPacker.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 64;
constexpr int kSide = 128;

// Smooth gradients with a little grain, different for every index, as icons are.
std::vector<Engine::Color32> Texels(int index, int width, int height)
{
    std::vector<Engine::Color32> texels;
    texels.reserve(static_cast<std::size_t>(width) * height);
    uint32_t grain = 2463534242u + static_cast<uint32_t>(index);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int noise = static_cast<int>(grain % 9) - 4;
            auto channel = [&](int value) { return static_cast<uint8_t>(std::clamp(value + noise, 0, 255)); };
            texels.push_back({channel((index % 8) * 32 + x / 4), channel((index / 8) * 28 + y / 4),
                              channel(((x + y) * 255) / (width + height)), channel(255 - (y % 64))});
        }
    }
    return texels;
}

std::vector<std::shared_ptr<Engine::Texture>> Images()
{
    std::vector<std::shared_ptr<Engine::Texture>> images;
    for (int i = 0; i < kImages; ++i) {
        auto texture = Engine::Texture::Create(kSide, kSide, Engine::TextureFormat::RGBA32, false,
                                               "icon" + std::to_string(i));
        texture->WriteBlock(0, 0, kSide, kSide, Texels(i, kSide, kSide));
        texture->Apply();
        images.push_back(texture);
    }
    return images;
}

void BM_AtlasPack64Images(benchmark::State& state)
{
    Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
    auto* packer = Engine::SceneObject::Create("Atlas")->AttachComponent<DynamicAtlas::AssetPacker>();
    packer->TextureWidth = 2048; // 128 cells: the 64 images never fill it, so nothing is compressed
    loop.StepFrame(1.0 / 60);    // the first atlas
    const auto images = Images();
    for (auto _ : state) {
        for (const auto& image : images) packer->AddTexture(image);
        packer->StartRoutine("Packer", packer->Packer()); // from memory it runs to its end at once
        state.PauseTiming();
        if (packer->GetSprites().size() != kImages) state.SkipWithError("not every image was packed");
        for (const auto& image : images) packer->RemoveTextureById(image->Name());
        loop.StepFrame(1.0 / 60); // the removed sprites' destruction
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kImages * kSide * kSide * 4);
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_AtlasPack64Images)->Unit(benchmark::kMicrosecond);

void BM_PlainMemcpy64Images(benchmark::State& state)
{
    const auto images = Images();
    std::vector<Engine::Color32> atlas(static_cast<std::size_t>(2048) * 1024);
    const std::size_t bytes = static_cast<std::size_t>(kSide) * kSide * sizeof(Engine::Color32);
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i)
            std::memcpy(atlas.data() + static_cast<std::size_t>(i) * kSide * kSide, images[i]->StoredTexels().data(),
                        bytes);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(atlas.data());
    state.SetBytesProcessed(state.iterations() * kImages * static_cast<int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_PlainMemcpy64Images)->Unit(benchmark::kMicrosecond);

} // namespace
