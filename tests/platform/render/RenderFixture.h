// An offscreen renderer and helpers that build quads in frame pixels, for the renderer's and
// the pipeline's tests.
#pragma once

#include "platform/render/FrameDescription.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/UIVertex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RenderTest {

using namespace Engine;

inline std::string ReferencePath(const std::string& name)
{
    return std::string(STAGEHAND_RENDER_REFERENCES) + "/" + name;
}

// Four vertices of an axis-aligned quad (lower left, upper left, upper right, lower right) with
// the texture coordinates of a rectangle of the texture.
inline std::vector<UIVertex> Quad(float x, float y, float w, float h, Color32 color = Color32::white(),
                                  Vector4 uv = {0, 0, 1, 1})
{
    return {UIVertex::Make({x, y, 0}, color, {uv.x, uv.y}), UIVertex::Make({x, y + h, 0}, color, {uv.x, uv.w}),
            UIVertex::Make({x + w, y + h, 0}, color, {uv.z, uv.w}), UIVertex::Make({x + w, y, 0}, color, {uv.z, uv.y})};
}

// A texture of two colours in squares of `cell` texels.
inline std::shared_ptr<Texture> Checker(int width, int height, int cell, Color32 a, Color32 b,
                                        const std::string& name = "checker")
{
    auto texture = Texture::Create(width, height, TextureFormat::RGBA32, false, name);
    std::vector<Color32> texels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels[static_cast<std::size_t>(y) * width + x] = ((x / cell + y / cell) % 2) ? a : b;
    texture->WriteBlock(0, 0, width, height, texels);
    texture->Apply();
    return texture;
}

// The size of the test frames.
inline constexpr int FrameWidth = 128;
inline constexpr int FrameHeight = 96;

// The reference scene of textured quads: a checker (once, and repeated), a gradient (tinted, and
// a part of it), over a dark clear. The offscreen and the window tests draw it alike.
struct TexturedQuadsScene {
    std::shared_ptr<Texture> checker = Checker(16, 16, 4, {240, 200, 40, 255}, {30, 60, 160, 255});
    std::shared_ptr<Texture> gradient = Texture::Create(32, 1);
    std::vector<std::vector<UIVertex>> quads = {Quad(8, 8, 48, 48), Quad(64, 8, 56, 24, Color32::white(), {0, 0, 2, 2}),
                                                Quad(64, 40, 56, 48, {255, 160, 160, 255}),
                                                Quad(8, 64, 48, 24, Color32::white(), {0.25f, 0, 0.75f, 1})};

    TexturedQuadsScene()
    {
        std::vector<Color32> ramp(32);
        for (int x = 0; x < 32; ++x)
            ramp[x] = {static_cast<uint8_t>(x * 8), 40, static_cast<uint8_t>(255 - x * 8), 255};
        gradient->WriteBlock(0, 0, 32, 1, ramp);
        gradient->Apply();
        gradient->SetWrapMode(TextureWrapMode::Clamp);
    }
    RenderPass Pass() const
    {
        RenderPass pass;
        pass.clearColor = true;
        pass.clearColorValue = {0.1f, 0.1f, 0.12f, 1};
        pass.viewProjection = PixelProjection(FrameWidth, FrameHeight);
        pass.items = {{quads[0], Topology::Quads, nullptr, checker.get(), {}},
                      {quads[1], Topology::Quads, nullptr, checker.get(), {}},
                      {quads[2], Topology::Quads, nullptr, gradient.get(), {}},
                      {quads[3], Topology::Quads, nullptr, gradient.get(), {}}};
        return pass;
    }
};

class RendererTest : public ::testing::Test {
protected:
    static constexpr int Width = FrameWidth;
    static constexpr int Height = FrameHeight;
    std::unique_ptr<GlesRenderer> renderer = GlesRenderer::CreateOffscreen(Width, Height);

    // A pass over the whole frame in pixel coordinates, cleared to the colour.
    static RenderPass PixelPass(Color clear = {0, 0, 0, 1})
    {
        RenderPass pass;
        pass.clearColor = true;
        pass.clearColorValue = clear;
        pass.viewProjection = PixelProjection(Width, Height);
        return pass;
    }
    FrameStatistics DrawOne(const RenderPass& pass)
    {
        renderer->BeginFrame();
        renderer->Draw(pass);
        return renderer->EndFrame();
    }
    // The frame's pixel at (x, y) counted from the bottom left, as GL counts.
    Color32 PixelAt(const RgbaImage& frame, int x, int y) const { return frame.At(x, frame.height - 1 - y); }
};

} // namespace RenderTest
