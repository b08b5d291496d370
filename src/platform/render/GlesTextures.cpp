// GPU copies of textures and render targets: made on first use, brought up to date by uploading
// only the region that changed since the copy's revision, and freed once their image is gone.
#include "platform/render/GlesState.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/AstcCodec.h"
#include "platform/render/RenderTarget.h"

#include <algorithm>

namespace Engine {

namespace {

// Keeps one GPU copy per image in the shared images map. Prepare finds or adds the entry, lets
// UploadTexture or MakeTarget fill it, and finishes with ApplySampler, which works on whatever
// texture those two left bound to the active unit. BindTexture therefore selects the unit first,
// while FramebufferOf and ReadPixels reach targets through the same Prepare call.
// currentFramebuffer mirrors GL's own binding, so making a target and sweeping one both have to
// keep it in step.
GLint WrapOf(TextureWrapMode mode) { return mode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

// A mipmapping filter is chosen only when there are levels to choose from: with one level,
// Trilinear becomes plain GL_LINEAR. With more, Bilinear samples the nearest level and Trilinear
// blends the two nearest.
GLint MinFilterOf(TextureFilter filter, int levels)
{
    if (levels <= 1) return filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    switch (filter) {
    case TextureFilter::Point: return GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::Bilinear: return GL_LINEAR_MIPMAP_NEAREST;
    case TextureFilter::Trilinear: return GL_LINEAR_MIPMAP_LINEAR;
    }
    return GL_LINEAR;
}

// Halves the side once per level but never below 1, as GL sizes mip levels: a 10x6 texture has a
// level 2 of 2x1, and at level 3 the height 6 >> 3 = 0 is raised to 1.
int LevelSide(int side, int level) { return std::max(1, side >> level); }

} // namespace

// The returned reference stays valid while other images are added, since unordered_map does not
// move its elements, but not after SweepImages erases the entry. The image's texture is bound to
// the active unit on return, whether or not anything was uploaded.
GpuImage& GlesRenderer::State::Prepare(const TextureBase& image)
{
    GpuImage& copy = images[image.InstanceId()];
    // A new entry has no owner yet. The Ref is what later tells SweepImages that the image is
    // gone; it needs a non-const pointer, hence the cast.
    if (!copy.owner) copy.owner = Ref<TextureBase>(const_cast<TextureBase*>(&image));
    if (image.GetKind() == TextureBase::Kind::RenderTarget) MakeTarget(static_cast<const RenderTarget&>(image), copy);
    else UploadTexture(static_cast<const Texture&>(image), copy);
    ApplySampler(image, copy);
    return copy;
}

void GlesRenderer::State::BindTexture(int unit, const TextureBase* image, DefaultTexture fallback)
{
    // Must come before Prepare, which binds to whichever unit is active and would otherwise
    // replace another sampler's texture.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (image) {
        Prepare(*image); // binds it to this unit
        return;
    }
    glBindTexture(GL_TEXTURE_2D, fallback == DefaultTexture::Clear ? clearTexture : whiteTexture);
}

// Leaves the texture bound on every path, including the early return for an unchanged revision,
// because ApplySampler sets its parameters on that binding.
void GlesRenderer::State::UploadTexture(const Texture& texture, GpuImage& copy)
{
    const bool remake = copy.texture == 0 || copy.width != texture.Width() || copy.height != texture.Height() ||
                        copy.format != texture.Format() || copy.levels != texture.MipmapCount();
    if (!remake) {
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        if (copy.revision == texture.Revision()) return;
    }
    if (remake) {
        // sizes and formats of GL textures are fixed once made, so a changed one is made anew
        if (copy.texture) glDeleteTextures(1, &copy.texture);
        glGenTextures(1, &copy.texture);
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        copy.width = texture.Width();
        copy.height = texture.Height();
        copy.format = texture.Format();
        copy.levels = texture.MipmapCount();
        // A new GL texture starts with GL's default wrap and filters, and the min filter depends
        // on the level count, so ApplySampler must not trust the remembered settings.
        copy.samplerKnown = false;
        // GL's default top level is 1000, so a chain that stops before 1x1 would count as
        // incomplete when sampled with mipmaps. Three levels give a maximum of 2.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, copy.levels - 1);
    }
    if (texture.IsReadOnly()) {
        UploadCompressed(texture, copy);
    } else {
        std::optional<PixelRect> changed = remake ? std::nullopt : texture.ChangedSince(copy.revision);
        if (remake) glTexStorage2D(GL_TEXTURE_2D, copy.levels, GL_RGBA8, copy.width, copy.height);
        // Without a changed rectangle, as after a remake, the whole texture is sent. An empty
        // rectangle sends and counts nothing, yet the revision below still moves on.
        const PixelRect region = changed ? *changed : PixelRect{0, 0, copy.width, copy.height};
        if (!region.IsEmpty()) {
            // StoredTexels is addressed as the full image, so GL is told its row length and where
            // the region starts. For a 256 wide texture and a region at (10, 20), the first texel
            // read is 20 * 256 + 10 = 5130.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, copy.width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, texture.StoredTexels().data());
            // These settings are global to the context. Left in place, they would make the tightly
            // packed glTexImage2D upload in UploadCompressed read with this texture's row length
            // and offsets.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            // Only level 0 was written, so the smaller levels are rebuilt from it.
            if (copy.levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
            ++statistics.textureUploads;
            statistics.texelsUploaded += static_cast<int64_t>(region.width) * region.height;
        }
    }
    copy.revision = texture.Revision();
}

// Sends each stored level as it is, without generating any. The loop stops at the shorter of the
// level count and the stored list, so no missing level is read. The statistics count texels, not
// bytes, and so agree for both upload paths: 8x8 with four levels counts 64 + 16 + 4 + 1 = 85.
void GlesRenderer::State::UploadCompressed(const Texture& texture, GpuImage& copy)
{
    const auto& levels = texture.CompressedLevels();
    int64_t texels = 0;
    for (int level = 0; level < copy.levels && level < static_cast<int>(levels.size()); ++level) {
        const int w = LevelSide(copy.width, level), h = LevelSide(copy.height, level);
        if (driverTakesAstc && astcAsBlocks) {
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGBA_ASTC_4x4_KHR, w, h, 0,
                                   static_cast<GLsizei>(levels[level].size()), levels[level].data());
        } else {
            // a driver without ASTC gets the blocks decoded here, as the texels they stand for
            std::vector<Color32> decoded = Astc::Decompress4x4(levels[level], w, h);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, decoded.data());
        }
        texels += static_cast<int64_t>(w) * h;
    }
    ++statistics.textureUploads;
    statistics.texelsUploaded += texels;
}

// Allocates storage once per target; later calls only bind the texture. copy.levels keeps its
// initial 1, matching the single level allocated here, so MinFilterOf picks a filter without
// mipmaps.
void GlesRenderer::State::MakeTarget(const RenderTarget& target, GpuImage& copy)
{
    if (copy.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        return;
    }
    copy.width = target.Width();
    copy.height = target.Height();
    glGenTextures(1, &copy.texture);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, copy.width, copy.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // a target first met as a pass's input is made in the middle of that pass: the pass's own
    // framebuffer is bound again afterwards
    const GLuint previous = currentFramebuffer;
    glGenFramebuffers(1, &copy.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
    // Set by hand because the bind above went straight to GL; the tracked value must match for the
    // restore below and for later binds.
    currentFramebuffer = copy.framebuffer;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
    if (target.DepthBits() > 0) {
        glGenRenderbuffers(1, &copy.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, copy.depth);
        // Any positive depth other than 16 gets a 24-bit buffer.
        glRenderbufferStorage(GL_RENDERBUFFER, target.DepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              copy.width, copy.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, copy.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw InvalidOperationException("the render target \"" + target.Name() + "\" cannot be drawn into");
    // a new target starts transparent black, not with whatever the memory held
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (copy.depth ? GL_DEPTH_BUFFER_BIT : 0));
    // ~0u means no known earlier binding, so there is nothing to restore and the new framebuffer
    // stays bound.
    if (previous != ~0u) BindFramebuffer(previous);
}

// Wrap and filter belong to the GL texture object, so they persist between binds and are sent
// again only when one differs from the copy's record. The caller must have bound this copy's
// texture to the active unit.
void GlesRenderer::State::ApplySampler(const TextureBase& image, GpuImage& copy)
{
    if (copy.samplerKnown && copy.wrapU == image.WrapModeU() && copy.wrapV == image.WrapModeV() &&
        copy.filter == image.Filter())
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(image.WrapModeU()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(image.WrapModeV()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilterOf(image.Filter(), copy.levels));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    image.Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    copy.wrapU = image.WrapModeU();
    copy.wrapV = image.WrapModeV();
    copy.filter = image.Filter();
    copy.samplerKnown = true;
}

// Also binds the target's colour texture to the active unit, as a side effect of Prepare. It does
// not promise that the framebuffer is bound, so ReadPixels binds it itself.
GLuint GlesRenderer::State::FramebufferOf(const RenderTarget& target) { return Prepare(target).framebuffer; }

void GlesRenderer::State::SweepImages()
{
    for (auto it = images.begin(); it != images.end();) {
        GpuImage& copy = it->second;
        if (copy.owner) {
            ++it;
            continue;
        }
        if (copy.framebuffer) {
            // Deleting the bound framebuffer makes GL fall back to framebuffer 0, and GL may hand
            // the freed number out again. Forgetting it keeps a later framebuffer with that number
            // from passing for the bound one.
            if (currentFramebuffer == copy.framebuffer) currentFramebuffer = ~0u;
            glDeleteFramebuffers(1, &copy.framebuffer);
        }
        if (copy.depth) glDeleteRenderbuffers(1, &copy.depth);
        if (copy.texture) glDeleteTextures(1, &copy.texture);
        // erase returns the next entry, so only the branch that keeps an entry advances the
        // iterator.
        it = images.erase(it);
    }
}

// GL returns the bottom row first, so rows are copied in reverse: with height 4, row 0 read goes
// to row 3 of the result. The target's framebuffer stays bound afterwards.
RgbaImage GlesRenderer::State::ReadPixels(const RenderTarget& target)
{
    BindFramebuffer(FramebufferOf(target));
    RgbaImage bottomUp(target.Width(), target.Height());
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    RgbaImage image(target.Width(), target.Height());
    const std::size_t row = static_cast<std::size_t>(target.Width()) * 4;
    for (int y = 0; y < target.Height(); ++y)
        std::copy_n(bottomUp.pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>((target.Height() - 1 - y) * row));
    CheckErrors("reading pixels back");
    return image;
}

} // namespace Engine
