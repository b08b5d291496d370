// A frame of 2 000 images that share one atlas texture, through the whole UI path: the rebuild
// pass (nothing dirty, but the masks' walk runs), the canvases turned into the pipeline's draw
// list, the pipeline's frame and the GL ES renderer's batch, finished on the GPU (Mesa's llvmpipe,
// offscreen). Beside it, in the same run, the same quads drawn by a minimal hand-written GL ES
// loop into a target of the same size: with the vertices uploaded once (the floor), and streamed
// every frame as the renderer does; and the renderer alone drawing the same quads as 2 000 draw
// items. Two more split the UI's own work: the rebuild pass with nothing dirty (the walk over the
// canvas that orders, clips and culls) and the building of the draw list. The figures to watch:
// the UI frame against the streamed loop, and one draw call for the batch.
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/render/GlesContext.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/UIVertex.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/CanvasDrawing.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kImages = 2000;
constexpr int kColumns = 40;
constexpr float kSize = 24.0f;

// A 256 x 256 atlas of 64 cells of 32 x 32, each a colour of its own.
std::shared_ptr<Texture> MakeAtlas()
{
    auto atlas = Texture::Create(256, 256, TextureFormat::RGBA32, false, "bench atlas");
    std::vector<Color32> texels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texels[static_cast<std::size_t>(y) * 256 + x] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                             static_cast<uint8_t>((x / 32 + y / 32) * 16), 255};
    atlas->WriteBlock(0, 0, 256, 256, texels);
    atlas->Apply();
    return atlas;
}

// Where image i sits: its lower-left corner in frame pixels, and its atlas cell.
Vector2 Corner(int i) { return {12.0f + 17.5f * (i % kColumns), 20.0f + 24.8f * (i / kColumns)}; }
int CellOf(int i) { return i % 64; }

// An emulated device of the frame's size in a folder of its own, and a player loop.
struct Stage {
    std::string folder =
        (std::filesystem::temp_directory_path() / ("stagehand-bench-graphics-" + std::to_string(::getpid()))).string();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<PlayerLoop> loop;

    Stage()
    {
        auto device = Device::CreateEmulated(folder, PlatformId::Android);
        device->SetScreenSize(kWidth, kHeight);
        Device::SetCurrent(device);
        loop = std::make_unique<PlayerLoop>(clock);
    }
    ~Stage()
    {
        loop.reset();
        Device::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// An overlay canvas over the frame with the 2 000 images, their meshes made.
struct ImageScene : Stage {
    std::shared_ptr<Texture> atlas = MakeAtlas();

    ImageScene()
    {
        UIRectangle* root = UIRectangle::Of(UIRectangle::CreateObject("Canvas"));
        root->Owner()->AttachComponent<Canvas>();
        for (int i = 0; i < kImages; ++i) {
            UIRectangle* rect = UIRectangle::Of(UIRectangle::CreateObject("image", root->Owner()));
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0, 0});
            rect->SetSizeDelta({kSize, kSize});
            rect->SetAnchoredPosition(Corner(i));
            const int cell = CellOf(i);
            auto* image = rect->Owner()->AttachComponent<Image>();
            image->SetSprite(Sprite::Create(atlas, {32.0f * (cell % 8), 32.0f * (cell / 8), 32, 32}, {0.5f, 0.5f}));
        }
        RebuildRegistry::ForceUpdate();
    }
};

void BM_UIFrame(benchmark::State& state)
{
    ImageScene scene;
    auto ui = UIFrameRenderer::CreateOffscreen(kWidth, kHeight);
    ui->RenderNow(); // meshes and the atlas upload happen once, before timing
    ui->Renderer().Finish();

    for (auto _ : state) {
        FrameStatistics stats = ui->RenderNow();
        ui->Renderer().Finish();
        benchmark::DoNotOptimize(stats);
    }
    const FrameStatistics& last = ui->LastFrame();
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["vertices"] = static_cast<double>(last.verticesSubmitted);
    state.counters["uploads"] = last.textureUploads;
}

// --- the hand-written loop

GLuint Compile(GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) throw std::runtime_error("baseline shader does not compile");
    return shader;
}

struct HandLoop {
    std::unique_ptr<GlesContext> context = GlesContext::CreateSurfaceless();
    GLuint framebuffer = 0, colour = 0, texture = 0, program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint matrixAt = -1;
    std::vector<UIVertex> vertices;

    HandLoop()
    {
        context->MakeCurrent();
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);

        auto atlas = MakeAtlas();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas->StoredTexels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        const char* vertexSource =
            "#version 300 es\n"
            "layout(location = 0) in vec3 p; layout(location = 3) in vec4 c; layout(location = 4) in vec4 t;\n"
            "uniform mat4 m; out vec4 vc; out vec2 vt;\n"
            "void main() { vc = c; vt = t.xy; gl_Position = m * vec4(p, 1.0); }\n";
        const char* fragmentSource = "#version 300 es\nprecision mediump float;\n"
                                     "in vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;\n"
                                     "void main() { o = texture(s, vt) * vc; }\n";
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, vertexSource));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragmentSource));
        glLinkProgram(program);
        matrixAt = glGetUniformLocation(program, "m");

        // the same quads as the UI's: lower left, upper left, upper right, lower right
        for (int i = 0; i < kImages; ++i) {
            const Vector2 c = Corner(i);
            const int cell = CellOf(i);
            const float u0 = (cell % 8) / 8.0f, v0 = (cell / 8) / 8.0f, u1 = u0 + 0.125f, v1 = v0 + 0.125f;
            const Color32 white = Color32::white();
            vertices.push_back(UIVertex::Make({c.x, c.y, 0}, white, {u0, v0}));
            vertices.push_back(UIVertex::Make({c.x, c.y + kSize, 0}, white, {u0, v1}));
            vertices.push_back(UIVertex::Make({c.x + kSize, c.y + kSize, 0}, white, {u1, v1}));
            vertices.push_back(UIVertex::Make({c.x + kSize, c.y, 0}, white, {u1, v0}));
        }
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < kImages; ++q) {
            const uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(UIVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, position)));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, color)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, uv0)));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(3);
        glEnableVertexAttribArray(4);
    }
    ~HandLoop()
    {
        context->MakeCurrent();
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &colour);
        glDeleteFramebuffers(1, &framebuffer);
    }
    void Frame(bool stream)
    {
        context->MakeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        const Matrix4x4 projection = PixelProjection(kWidth, kHeight);
        glUniformMatrix4fv(matrixAt, 1, GL_FALSE, projection.m.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao);
        if (stream)
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), vertices.data(),
                         GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, kImages * 6, GL_UNSIGNED_INT, nullptr);
        glFinish();
    }
};

void BM_HandWrittenGL(benchmark::State& state, bool stream)
{
    HandLoop loop;
    loop.Frame(stream);
    for (auto _ : state) loop.Frame(stream);
    state.counters["draw_calls"] = 1;
}

// The GL ES renderer alone: the hand loop's quads as 2 000 draw items of one quad each, after a
// clear pass, as the pipeline hands them over.
void BM_RendererAlone(benchmark::State& state)
{
    HandLoop quads; // for its vertices
    auto atlas = MakeAtlas();
    auto renderer = GlesRenderer::CreateOffscreen(kWidth, kHeight);
    RenderPass clear;
    clear.clearColor = true;
    RenderPass pass;
    pass.viewProjection = PixelProjection(kWidth, kHeight);
    for (std::size_t i = 0; i < quads.vertices.size(); i += 4)
        pass.items.push_back(
            {std::span<const UIVertex>(quads.vertices).subspan(i, 4), Topology::Quads, nullptr, atlas.get(), {}});
    FrameStatistics stats;
    for (auto _ : state) {
        renderer->BeginFrame();
        renderer->Draw(clear);
        renderer->Draw(pass);
        stats = renderer->EndFrame();
        renderer->Finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
}

// The UI's own work per frame, without GL: the rebuild pass with nothing dirty (its walk over the
// canvas), and the draw list built from the canvas.
void BM_UIWork(benchmark::State& state, bool drawList)
{
    ImageScene scene;
    CanvasDrawing drawing;
    DrawList list;
    for (auto _ : state) {
        if (drawList) {
            list.Clear();
            drawing.AppendTo(list, kWidth, kHeight);
        } else {
            RebuildRegistry::ForceUpdate();
        }
    }
    state.counters["graphics"] = drawList ? drawing.LastFrame().graphicsDrawn : kImages;
}

BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HandWrittenGL, streamed, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HandWrittenGL, uploaded_once, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RendererAlone)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_UIWork, rebuild_pass, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UIWork, draw_list, true)->Unit(benchmark::kMicrosecond);

} // namespace
