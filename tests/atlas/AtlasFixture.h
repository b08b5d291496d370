// What the atlas builder's tests share: a player loop on the manual clock with one AssetPacker
// past its first frame, a loopback HTTP server for image files, the log lines written, pictures
// that tell apart which image landed where, and a pack run to its end.
#pragma once

#include "atlas/AssetPacker.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/http/Http.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AtlasTest {

struct LogLine {
    std::string message;
    Engine::LogType type;
};

// A picture whose flat red and green tell its index apart (by 28 steps or more from every other
// index below 72), with gradients across and up so that a flipped or shifted copy shows.
inline std::shared_ptr<Engine::Texture> Picture(int index, int width = 32, int height = 32,
                                                const std::string& name = "")
{
    auto texture = Engine::Texture::Create(width, height, Engine::TextureFormat::RGBA32, false, name);
    std::vector<Engine::Color32> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels.push_back({static_cast<uint8_t>((index % 8) * 32 + 16), static_cast<uint8_t>((index / 8) * 28 + 16),
                              static_cast<uint8_t>(x * 124 / std::max(1, width - 1)),
                              static_cast<uint8_t>(255 - y * 62 / std::max(1, height - 1))});
    texture->WriteBlock(0, 0, width, height, texels);
    texture->Apply();
    return texture;
}

// The picture as a PNG file.
inline std::vector<uint8_t> PngOf(const Engine::Texture& texture)
{
    return Engine::Png::Encode(Engine::ImageFromTexture(texture));
}

// The largest difference of one channel between the sprite's rectangle in the atlas texels and
// the source's texels.
inline int LargestDifference(const std::vector<Engine::Color32>& atlasTexels, int atlasWidth,
                             const Engine::Sprite& sprite, const Engine::Texture& source)
{
    const Engine::Rect rect = sprite.TextureRect();
    const std::vector<Engine::Color32> expected = source.ReadTexels();
    int largest = 0;
    for (int y = 0; y < static_cast<int>(rect.height); ++y) {
        for (int x = 0; x < static_cast<int>(rect.width); ++x) {
            const std::size_t at = (static_cast<std::size_t>(rect.y) + y) * atlasWidth +
                                   static_cast<std::size_t>(rect.x) + x;
            const Engine::Color32 a = atlasTexels[at];
            const Engine::Color32 b = expected[static_cast<std::size_t>(y) * source.Width() + x];
            largest = std::max(
                {largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        }
    }
    return largest;
}

class AtlasFixture : public ::testing::Test {
protected:
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::PlayerLoop> loop;
    TestHttpServer server;
    Engine::SceneObject* object = nullptr;
    DynamicAtlas::AssetPacker* packer = nullptr;
    std::vector<LogLine> lines;
    // Heard for every log line as it is written.
    std::function<void(const std::string&)> onLine;
    int completed = 0;
    int hook = 0;

    void SetUp() override
    {
        loop = std::make_unique<Engine::PlayerLoop>(clock);
        hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            lines.push_back({message, type});
            if (onLine) onLine(message);
        });
        object = Engine::SceneObject::Create("Atlas");
        packer = object->AttachComponent<DynamicAtlas::AssetPacker>();
        packer->OnCompleted.AddListener(Engine::Callback<void()>::FromCallable([this] { ++completed; }));
        loop->StepFrame(1.0 / 60); // the first frame makes the first atlas
    }
    void TearDown() override
    {
        Engine::Debug::RemoveLogHook(hook);
        loop.reset();
    }

    // Starts a pack and runs frames until it has ended, waiting (bounded, in real time) for the
    // request under way between them; the game clock moves only by the frames.
    bool Pack()
    {
        Engine::RoutineHandle routine = packer->StartRoutine("Packer", packer->Packer());
        return Finish(routine);
    }
    bool Finish(const Engine::RoutineHandle& routine)
    {
        return loop->StepUntil(
            [&] {
                if (routine.IsDone()) return true;
                Engine::Http::WaitForCompleted(2.0);
                return false;
            },
            1.0 / 60, 2000);
    }

    // How many lines of the type are exactly the text.
    int Count(Engine::LogType type, const std::string& text) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.type == type && line.message == text;
        }));
    }
    // The first line of the type that starts with the text, or "".
    std::string Starting(Engine::LogType type, const std::string& text) const
    {
        for (const LogLine& line : lines)
            if (line.type == type && line.message.rfind(text, 0) == 0) return line.message;
        return "";
    }
};

} // namespace AtlasTest
