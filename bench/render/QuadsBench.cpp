// A frame of 2 000 textured quads that share one atlas texture (1080 x 1920, 48 x 48 pixels
// each, alpha-blended): through the renderer as 2 000 draw items, beside a minimal hand-written
// GL loop that uploads the same vertices and draws them with one call. Both wait for the GPU
// (llvmpipe) at the end of every frame. The difference is what batching, culling and the
// material look-ups cost.
#include "platform/render/FrameDescription.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UIVertex.h"

#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstddef>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Engine;

namespace {

// Draws one fixed set of textured quads along two routes into a 1080 x 1920 target and times whole
// frames. Atlas and QuadVertices give both routes the same texels and vertices, so only the
// submission differs. The first route wraps each quad in a draw item once, then replays that pass
// through the renderer in every iteration. The second sets up its GL state in a constructor and
// relies on it staying bound, so that a frame only clears, uploads and draws.
constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int Quads = 2000;
constexpr float Side = 48;

// Fills the texture with a pattern computed from the position: texel (3, 5) becomes red 3, green
// 5, blue 3 ^ 5 = 6. The alpha of 200 keeps the quads translucent, so overlapping ones really
// blend.
std::shared_ptr<Texture> Atlas()
{
    auto atlas = Texture::Create(256, 256, TextureFormat::RGBA32, false, "atlas");
    std::vector<Color32> texels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texels[y * 256 + x] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 200};
    atlas->WriteBlock(0, 0, 256, 256, texels);
    atlas->Apply();
    return atlas;
}

// 2 000 quads at fixed random places, each showing one 32 x 32 cell of the atlas.
std::vector<UIVertex> QuadVertices()
{
    // Each benchmark calls this function for itself; the constant seed is what gives both the same
    // quads.
    std::mt19937 random(7);
    // Subtracting the side keeps every quad inside the target: left is at most 1032, and 1032 + 48
    // = 1080.
    std::uniform_real_distribution<float> x(0, Width - Side), y(0, Height - Side);
    std::uniform_int_distribution<int> cell(0, 7);
    std::vector<UIVertex> vertices;
    for (int i = 0; i < Quads; ++i) {
        const float left = x(random), bottom = y(random);
        // Cell 3 gives u = 0.375 and a right edge of 0.5, which is texels 96 to 128 of 256.
        const float u = cell(random) / 8.0f, v = cell(random) / 8.0f, s = 1 / 8.0f;
        // Green runs from 128 to 255 and starts again every 128 quads, so quad 130 gets 130.
        const Color32 tint{255, static_cast<uint8_t>(128 + i % 128), 255, 255};
        // The corners go bottom left, top left, top right, bottom right. The index buffer in
        // HandWrittenGl depends on this order and on four vertices per quad.
        vertices.push_back(UIVertex::Make({left, bottom, 0}, tint, {u, v}));
        vertices.push_back(UIVertex::Make({left, bottom + Side, 0}, tint, {u, v + s}));
        vertices.push_back(UIVertex::Make({left + Side, bottom + Side, 0}, tint, {u + s, v + s}));
        vertices.push_back(UIVertex::Make({left + Side, bottom, 0}, tint, {u + s, v}));
    }
    return vertices;
}

void BM_Quads2000_Renderer(benchmark::State& state)
{
    auto renderer = GlesRenderer::CreateOffscreen(Width, Height);
    auto atlas = Atlas();
    // The draw items are built from spans into this vector and from the atlas's raw pointer, so
    // both locals must outlive the pass and the vector must not be resized.
    const std::vector<UIVertex> vertices = QuadVertices();
    RenderPass pass;
    pass.clearColor = true;
    pass.viewProjection = PixelProjection(Width, Height);
    // Item i takes vertices 4i to 4i + 3, so item 2 covers 8 to 11. Building the items before the
    // loop keeps that work out of the timing.
    for (int i = 0; i < Quads; ++i)
        pass.items.push_back({std::span(vertices).subspan(i * 4, 4), Topology::Quads, nullptr, atlas.get(), {}});
    FrameStatistics stats;
    for (auto _ : state) {
        renderer->BeginFrame();
        renderer->Draw(pass);
        stats = renderer->EndFrame();
        renderer->Finish();
    }
    // The counters describe the last frame only, as stats is overwritten in each iteration.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = static_cast<double>(stats.verticesSubmitted);
    state.SetItemsProcessed(state.iterations() * Quads);
}
BENCHMARK(BM_Quads2000_Renderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: an EGL context of its own, one program, one texture, a static index buffer, and
// per frame one upload of the vertices and one draw call.
class HandWrittenGl {
public:
    // A context must be current before the first GL call, and the bindings made here are left in
    // place because Frame doesn't repeat them all.
    explicit HandWrittenGl(const Texture& atlas)
    {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        eglInitialize(display_, nullptr, nullptr);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        // No config is needed, as drawing goes to a framebuffer object and never to an EGL
        // surface.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT) throw std::runtime_error("no context");
        MakeCurrent();

        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, Width, Height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);

        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas.StoredTexels().data());
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete without this line.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        program_ = Program();
        // glUniform calls write to the program in use, so this must come before them.
        glUseProgram(program_);
        const Matrix4x4 projection = PixelProjection(Width, Height);
        glUniformMatrix4fv(glGetUniformLocation(program_, "u_projection"), 1, GL_FALSE, projection.m.data());
        glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

        glGenVertexArrays(1, &vertexArray_);
        // The vertex array records the attribute layout and the index buffer binding, so it must
        // be bound before both are set.
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &vertexBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                              reinterpret_cast<void*>(offsetof(UIVertex, position)));
        // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                              reinterpret_cast<void*>(offsetof(UIVertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                              reinterpret_cast<void*>(offsetof(UIVertex, uv0)));
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < Quads; ++q) {
            // Two triangles share the diagonal: quad 1 starts at vertex 4 and yields 4, 5, 6 and
            // 6, 7, 4.
            const uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
        }
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        glEnable(GL_BLEND);
        // Alpha has its own source factor of one, so the target stays opaque: 0.784 + 1 x (1 -
        // 0.784) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~HandWrittenGl()
    {
        // A context that is still current would only be marked for deletion, so it is released
        // first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }

    // Expects exactly Quads * 4 vertices, because the index count of the draw call is fixed.
    void Frame(const std::vector<UIVertex>& vertices)
    {
        MakeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        // With an index buffer bound, the null pointer means byte offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, Quads * 6, GL_UNSIGNED_INT, nullptr);
        glFinish();
    }

private:
    void MakeCurrent()
    {
        // Skips the switch when the context is already current, which is the usual case inside the
        // timed loop.
        if (eglGetCurrentContext() != context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    static GLuint Program()
    {
        // The version directive has to be on the shader's first line, so the text starts right
        // after the parenthesis.
        const char* vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_projection;
out vec4 v_color;
out vec2 v_uv;
void main() { v_color = a_color; v_uv = a_uv; gl_Position = u_projection * vec4(a_position, 1.0); }
)";
        const char* fragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * v_color; }
)";
        GLuint program = glCreateProgram();
        for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // An attached shader is only flagged here and lives on until the program lets go of
            // it.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        return program;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0, colour_ = 0, texture_ = 0, program_ = 0, vertexArray_ = 0, vertexBuffer_ = 0,
           indexBuffer_ = 0;
};

void BM_Quads2000_HandWrittenGl(benchmark::State& state)
{
    auto atlas = Atlas();
    const std::vector<UIVertex> vertices = QuadVertices();
    // Built outside the loop, so context creation, shader compilation and the atlas upload are not
    // timed.
    HandWrittenGl gl(*atlas);
    for (auto _ : state) gl.Frame(vertices);
    state.counters["draw_calls"] = 1;
    state.SetItemsProcessed(state.iterations() * Quads);
}
BENCHMARK(BM_Quads2000_HandWrittenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
