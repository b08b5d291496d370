// The GL state that GlesRenderer owns, shared by its three source files: frames and passes
// (GlesRenderer.cpp), shader programs and material values (GlesPrograms.cpp), and GPU copies of
// textures and render targets (GlesTextures.cpp). Nothing outside the renderer includes this.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/FrameStatistics.h"
#include "platform/render/GlesContext.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef GL_COMPRESSED_RGBA_ASTC_4x4_KHR
#define GL_COMPRESSED_RGBA_ASTC_4x4_KHR 0x93B0
#endif

namespace Engine {

class Material;
class RenderTarget;

// The GPU copy of a texture or render target, keyed by the image's instance id.
struct GpuImage {
    Ref<TextureBase> owner; // reads null once the image is destroyed or gone: then it is freed
    GLuint texture = 0;
    GLuint framebuffer = 0; // render targets only
    GLuint depth = 0;       // render targets with a depth buffer only
    int width = 0;
    int height = 0;
    int levels = 1;
    TextureFormat format = TextureFormat::RGBA32;
    uint64_t revision = 0; // the texture revision the copy holds
    // sampler settings last given to GL
    bool samplerKnown = false;
    TextureWrapMode wrapU = TextureWrapMode::Repeat;
    TextureWrapMode wrapV = TextureWrapMode::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
};

// One uniform of a compiled program and where its value comes from.
struct ProgramUniform {
    enum class Source { Property, Sampler, TexelSize, ViewProjection, ScreenParams };
    Source source = Source::Property;
    std::string name;
    GLenum type = 0;
    GLint location = -1;
    int unit = -1;                            // samplers: the texture unit
    int samplerIndex = -1;                    // texel sizes: the sampler whose size they give
    const ShaderProperty* property = nullptr; // the declaration, for the default
};

struct GpuProgram {
    GLuint id = 0;
    std::vector<ProgramUniform> uniforms;
    BlendMode blend = BlendMode::Alpha;
};

// Consecutive items that go out in one draw call.
struct Batch {
    const Material* material = nullptr;
    const TextureBase* mainTexture = nullptr;
    std::optional<PixelRect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class GlesRenderer::State {
public:
    State(std::unique_ptr<GlesContext> context, int width, int height);
    ~State();

    // --- frames and passes (GlesRenderer.cpp)
    void DrawPass(const RenderPass& pass);
    void BindFramebuffer(GLuint framebuffer);
    void CheckErrors(const char* where);

    // --- programs (GlesPrograms.cpp)
    // The compiled program of a shader, made on first use. Raises InvalidOperationException
    // when it does not compile or link.
    GpuProgram& ProgramFor(const ShaderDescription& shader);
    // Uses the program and sets every uniform from the material, the globals and the pass.
    void BindMaterial(GpuProgram& program, const Material& material, const TextureBase* mainTexture,
                      const Matrix4x4& viewProjection, int targetWidth, int targetHeight);

    // --- textures and targets (GlesTextures.cpp)
    // The GPU copy of an image, made or brought up to date (bound to the active unit).
    GpuImage& Prepare(const TextureBase& image);
    // Binds an image (or the fallback when there is none) to a texture unit.
    void BindTexture(int unit, const TextureBase* image, DefaultTexture fallback);
    // The framebuffer of a render target, made on first use.
    GLuint FramebufferOf(const RenderTarget& target);
    // Frees the GPU copies of images that were destroyed or let go.
    void SweepImages();
    // Reads a render target's pixels, top row first.
    RgbaImage ReadPixels(const RenderTarget& target);

    std::unique_ptr<GlesContext> context;
    std::shared_ptr<RenderTarget> frame;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> copyMaterial;
    std::string deviceName;
    bool driverTakesAstc = false;
    bool astcAsBlocks = true;
    FrameStatistics statistics;

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint clearTexture = 0;
    std::unordered_map<int, GpuImage> images;
    std::unordered_map<std::string, GpuProgram> programs;
    GLuint currentProgram = 0;
    GLuint currentFramebuffer = ~0u;

    // a pass's scratch, kept between passes so it is allocated once
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;

private:
    void UploadTexture(const Texture& texture, GpuImage& copy);
    void UploadCompressed(const Texture& texture, GpuImage& copy);
    void MakeTarget(const RenderTarget& target, GpuImage& copy);
    void ApplySampler(const TextureBase& image, GpuImage& copy);
};

} // namespace Engine
