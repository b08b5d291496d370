// The renderer's frames and passes: batching, culling, clipping and reading back.
#include "platform/render/GlesRenderer.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/render/GlesState.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// Draws passes into an offscreen frame or another target, and can read the result back or show it
// in a window. A frame runs from BeginFrame, which zeroes the counts, through Draw and Copy to
// EndFrame; RenderFrame does all of it for a ready list of passes. DrawPass does the work: it
// drops items that cannot be seen, joins neighbours that share their state into batches, uploads
// one vertex and index stream and issues a draw call per batch. State holds the GL objects, the
// reused buffers and the record of what is bound, which must match GL's real bindings. Entry
// points that issue GL calls first make the context current, since another renderer may have used
// the thread.
void CheckFrameSize(int width, int height)
{
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw ArgumentOutOfRangeException("frame size " + std::to_string(width) + "x" + std::to_string(height) +
                                          " is outside 1..16384");
}

// True unless the item's vertices, projected into target pixels, lie wholly outside the area.
// A vertex at or behind the eye cannot be placed on the target, so such an item is kept.
bool MayCover(std::span<const UIVertex> vertices, const Matrix4x4& viewProjection, const PixelRect& viewport,
              const PixelRect& area)
{
    // Starting from reversed extremes lets the first vertex set all four bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const UIVertex& v : vertices) {
        Vector4 clip = viewProjection * Vector4(v.position.x, v.position.y, v.position.z, 1.0f);
        // Written as a negated comparison so that a NaN also counts as not placeable and keeps the
        // item.
        if (!(clip.w > 1e-6f)) return true;
        // Maps -1..1 onto the viewport: with x 0 and width 800, a projected 0.5 lands on pixel
        // 600.
        float x = viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
        float y = viewport.y + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Tests the bounding box only, so a slanted shape may be kept though none of it shows. Merely
    // touching an edge is outside: an item ending at x = 100 is culled from an area starting
    // there.
    return maxX > area.x && minX < area.XMax() && maxY > area.y && minY < area.YMax();
}

} // namespace

// Builds what all passes share. The context has to be current before anything else here, as the
// rest issues GL calls.
GlesRenderer::State::State(std::unique_ptr<GlesContext> madeContext, int width, int height)
    : context(std::move(madeContext))
{
    context->MakeCurrent();
    if (const GLubyte* name = glGetString(GL_RENDERER)) deviceName = reinterpret_cast<const char*>(name);
    if (const GLubyte* extensions = glGetString(GL_EXTENSIONS))
        driverTakesAstc = std::strstr(reinterpret_cast<const char*>(extensions), "GL_KHR_texture_compression_astc_ldr");
    defaultMaterial = PackagedMaterials::DefaultUI();
    copyMaterial = PackagedMaterials::Find("Copy");
    frame = RenderTarget::Create({width, height, true, 0}, "frame");

    // one vertex buffer for every pass: UIVertex as it is, attribute locations 0..7
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    // The vertex array records the index buffer binding and the attribute layout, so it must be
    // bound before they are set; DrawPass then restores them with a single bind.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(UIVertex);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    // Each pointer call also captures the buffer bound to GL_ARRAY_BUFFER at that moment, which is
    // why vertexBuffer is bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, normal)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, tangent)));
    // Colour bytes are normalised, so the shader sees 255 as 1.0 and 0 as 0.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UIVertex, color)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, uv0)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, uv1)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, uv2)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, uv3)));
    for (GLuint i = 0; i < 8; ++i) glEnableVertexAttribArray(i);

    // what a texture property reads when nothing gives it a texture
    auto onePixel = [](GLuint& texture, const uint8_t rgba[4]) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    const uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    onePixel(whiteTexture, white);
    onePixel(clearTexture, clear);

    // Without a depth test, later items cover earlier ones, so the order of items decides what is
    // on top. With face culling off, either winding is drawn.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Rows of pixels passed to or from GL start on 4-byte boundaries: a row of five one-byte
    // pixels takes 8 bytes, while RGBA8 rows always fit.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    CheckErrors("setting up");
}

// Runs before the members are destroyed, so the context still exists. It must be current, or the
// deletes would hit the objects of whichever context is.
GlesRenderer::State::~State()
{
    context->MakeCurrent();
    for (auto& [id, image] : images) {
        if (image.framebuffer) glDeleteFramebuffers(1, &image.framebuffer);
        if (image.depth) glDeleteRenderbuffers(1, &image.depth);
        if (image.texture) glDeleteTextures(1, &image.texture);
    }
    for (auto& [name, program] : programs) glDeleteProgram(program.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &clearTexture);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// Skips the GL call when the framebuffer is already bound. Code that binds one directly must
// therefore reset currentFramebuffer, as Present does.
void GlesRenderer::State::BindFramebuffer(GLuint framebuffer)
{
    if (framebuffer == currentFramebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    currentFramebuffer = framebuffer;
}

// Logs the first pending error and carries on. The rest are drained so that they are not blamed on
// a later step.
void GlesRenderer::State::CheckErrors(const char* where)
{
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    Debug::LogError(std::string("GL error ") + code + " while " + where);
    while (glGetError() != GL_NO_ERROR) {}
}

// Draws one pass into its target, or into the frame when it names none. Items keep their order
// throughout, as overlapping ones rely on it.
void GlesRenderer::State::DrawPass(const RenderPass& pass)
{
    RenderTarget& target = pass.target ? *pass.target : *frame;
    BindFramebuffer(FramebufferOf(target));
    const PixelRect whole{0, 0, target.Width(), target.Height()};
    const PixelRect viewport = pass.viewport ? PixelRect::Intersect(*pass.viewport, whole) : whole;
    ++statistics.passes;
    // Nothing can show, so the clear is skipped too; the pass still counts as drawn and all its
    // items as culled.
    if (viewport.IsEmpty()) {
        statistics.itemsCulled += static_cast<int>(pass.items.size());
        return;
    }
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);

    GLbitfield clearBits = 0;
    if (pass.clearColor) clearBits |= GL_COLOR_BUFFER_BIT;
    if (pass.clearDepth && target.DepthBits() > 0) clearBits |= GL_DEPTH_BUFFER_BIT;
    if (clearBits) {
        // a clear ignores the viewport; the scissor keeps it inside
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        const Color& c = pass.clearColorValue;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(clearBits);
    }

    // gather the visible items into batches and one vertex and index stream
    vertices.clear();
    // Clearing keeps the allocated memory, so later passes can fill these buffers without
    // allocating again.
    indices.clear();
    batches.clear();
    for (const DrawItem& item : pass.items) {
        const std::size_t perPrimitive = item.topology == Topology::Quads ? 4 : 3;
        // Leftover vertices that make no whole primitive are dropped: 10 vertices of quads become
        // 8, and 3 become none. An item left with none counts as neither drawn nor culled.
        const std::size_t count = item.vertices.size() - item.vertices.size() % perPrimitive;
        if (count == 0) continue;
        const std::span<const UIVertex> used = item.vertices.first(count);
        const PixelRect area = item.clip ? PixelRect::Intersect(*item.clip, viewport) : viewport;
        if (area.IsEmpty() || !MayCover(used, pass.viewProjection, viewport, area)) {
            ++statistics.itemsCulled;
            continue;
        }
        const Material* material = item.material ? item.material : defaultMaterial.get();
        // Only neighbours are joined, since reordering would change what covers what: materials A,
        // B, A make three batches. If B is culled it never gets here, and the two A items share
        // one. Materials and textures are compared by address, so equal copies still split.
        if (batches.empty() || batches.back().material != material || batches.back().mainTexture != item.mainTexture ||
            batches.back().clip != item.clip)
            batches.push_back({material, item.mainTexture, item.clip, static_cast<uint32_t>(indices.size()), 0});
        // Indices count from the start of the shared stream, so each item's are shifted by the
        // vertices already in it.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), used.begin(), used.end());
        if (item.topology == Topology::Quads) {
            for (uint32_t q = 0; q < count; q += 4) {
                const uint32_t v = base + q;
                // Two triangles share the diagonal from the first to the third corner: a quad
                // starting at vertex 8 gives 8, 9, 10, 10, 11, 8.
                indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
            }
        } else {
            for (uint32_t i = 0; i < count; ++i) indices.push_back(base + i);
        }
        // Worked out afresh after each item, so it covers everything joined so far: a batch
        // starting at index 6 with 18 now stored has 12.
        batches.back().indexCount = static_cast<uint32_t>(indices.size()) - batches.back().firstIndex;
        ++statistics.itemsDrawn;
        // Counts stored vertices, not indices, so a quad adds 4 rather than 6.
        statistics.verticesSubmitted += static_cast<int64_t>(count);
    }
    // Any clear has already been done by now; only the scissor it may have switched on needs
    // undoing.
    if (batches.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Goes into the index buffer recorded in the vertex array, so that array must be bound first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    for (const Batch& batch : batches) {
        // Compiles the shader at its first use, so a broken one raises from here, in the middle of
        // the pass.
        GpuProgram& program = ProgramFor(batch.material->Shader());
        BindMaterial(program, *batch.material, batch.mainTexture, pass.viewProjection, target.Width(), target.Height());
        if (program.blend == BlendMode::Alpha) {
            glEnable(GL_BLEND);
            // colour blends by the source alpha; alpha accumulates, so an opaque target stays opaque
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // Cannot be empty: the items of a batch share one clip, and an item whose clip misses the
        // viewport was culled above.
        const PixelRect scissor = batch.clip ? PixelRect::Intersect(*batch.clip, viewport) : viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
        // The last argument is a byte offset into the index buffer: a first index of 12 with
        // 4-byte indices starts at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++statistics.drawCalls;
    }
    // The scissor also limits clears and blits, so it is not left on for whatever comes next.
    glDisable(GL_SCISSOR_TEST);
}

// --- the public face

std::unique_ptr<GlesRenderer> GlesRenderer::CreateOffscreen(int width, int height)
{
    // Checked before the context is made, so a bad size costs no GL setup.
    CheckFrameSize(width, height);
    return std::unique_ptr<GlesRenderer>(
        new GlesRenderer(std::make_unique<State>(GlesContext::CreateSurfaceless(), width, height)));
}

std::unique_ptr<GlesRenderer> GlesRenderer::CreateWindow(const std::string& title, int width, int height)
{
    // A bad size raises before any window opens. The frame gets the requested size even if the
    // window's drawable differs; Present scales between them.
    CheckFrameSize(width, height);
    return std::unique_ptr<GlesRenderer>(
        new GlesRenderer(std::make_unique<State>(GlesContext::CreateWindow(title, width, height), width, height)));
}

GlesRenderer::GlesRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is a complete type, as unique_ptr needs in order to delete it.
GlesRenderer::~GlesRenderer() = default;

int GlesRenderer::Width() const { return state_->frame->Width(); }

int GlesRenderer::Height() const { return state_->frame->Height(); }

RenderTarget* GlesRenderer::Frame() const { return state_->frame.get(); }

SDL_Window* GlesRenderer::Window() const { return state_->context->Window(); }

const std::string& GlesRenderer::DeviceName() const { return state_->deviceName; }

bool GlesRenderer::DriverTakesAstc() const { return state_->driverTakesAstc; }

void GlesRenderer::SetAstcUploadAsBlocks(bool asBlocks) { state_->astcAsBlocks = asBlocks; }

// Without this call the counts go on adding up from the frame before.
void GlesRenderer::BeginFrame()
{
    state_->context->MakeCurrent();
    state_->statistics = {};
}

void GlesRenderer::Draw(const RenderPass& pass)
{
    state_->context->MakeCurrent();
    state_->DrawPass(pass);
}

// Draws the source over the whole target as a single quad, so each copy also adds a pass to the
// statistics. The source is handed over as the item's main texture, so a material given here sees
// it only through a sampler called _MainTex.
void GlesRenderer::Copy(const TextureBase& source, RenderTarget* destination, const Material* material)
{
    RenderTarget* target = destination ? destination : state_->frame.get();
    // Sampling a texture while drawing into it gives undefined results in GL, so this is refused
    // up front.
    if (&source == target) throw InvalidOperationException("a copy cannot read the target it draws into");
    // the whole target, as a quad in clip space
    const UIVertex quad[4] = {
        UIVertex::Make({-1, -1, 0}, Color32::white(), {0, 0}), UIVertex::Make({-1, 1, 0}, Color32::white(), {0, 1}),
        UIVertex::Make({1, 1, 0}, Color32::white(), {1, 1}), UIVertex::Make({1, -1, 0}, Color32::white(), {1, 0})};
    RenderPass pass;
    pass.target = target;
    // The item only views the local quad, which is enough because DrawPass copies the vertices
    // before it returns.
    pass.items.push_back({quad, Topology::Quads, material ? material : state_->copyMaterial.get(), &source, {}});
    state_->context->MakeCurrent();
    state_->DrawPass(pass);
    ++state_->statistics.copies;
}

// Returns the live counts by reference, and the next BeginFrame zeroes them; copy them to keep
// them, as RenderFrame does by returning a value.
const FrameStatistics& GlesRenderer::EndFrame()
{
    state_->context->MakeCurrent();
    state_->SweepImages();
    state_->CheckErrors("drawing the frame");
    return state_->statistics;
}

FrameStatistics GlesRenderer::RenderFrame(const FrameDescription& frame)
{
    BeginFrame();
    // Calls DrawPass directly, as BeginFrame has already made the context current.
    for (const RenderPass& pass : frame.passes) state_->DrawPass(pass);
    return EndFrame();
}

const FrameStatistics& GlesRenderer::Statistics() const { return state_->statistics; }

RgbaImage GlesRenderer::ReadFrame() { return ReadTarget(*state_->frame); }

RgbaImage GlesRenderer::ReadTarget(const RenderTarget& target)
{
    state_->context->MakeCurrent();
    return state_->ReadPixels(target);
}

void GlesRenderer::CaptureFrame(const std::string& pngPath) { Png::WriteFile(ReadFrame(), pngPath); }

// Does nothing offscreen. In a window it copies the frame to the back buffer, stretched to the
// drawable's size, and then swaps.
void GlesRenderer::Present()
{
    if (!state_->context->Window()) return;
    state_->context->MakeCurrent();
    int width = 0, height = 0;
    state_->context->DrawableSize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state_->FramebufferOf(*state_->frame));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor, which would otherwise cut the picture.
    glDisable(GL_SCISSOR_TEST);
    const bool sameSize = width == Width() && height == Height();
    // Equal sizes copy pixel for pixel; an 800 x 600 frame in a 1600 x 1200 drawable is smoothed
    // as it is enlarged.
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    // The blit bound the read and draw framebuffers separately, which the single record cannot
    // express. This value matches no framebuffer in use, so the next BindFramebuffer really binds;
    // otherwise a pass into the frame could land in the window.
    state_->currentFramebuffer = ~0u;
    state_->context->Swap();
    state_->CheckErrors("showing the frame");
}

// Blocks until the GPU has completed everything issued so far, which matters when timing work.
void GlesRenderer::Finish()
{
    state_->context->MakeCurrent();
    glFinish();
}

} // namespace Engine
