// ASTC 4x4 through libastcenc, with one compression context per effort and one decompression
// context, made on first use: a context costs far more to make than a small texture to encode.
#include "platform/render/AstcCodec.h"

#include "platform/core/base/Exceptions.h"

#include <astcenc.h>

#include <memory>
#include <mutex>
#include <string>

namespace Engine::Astc {

namespace {

// Turns arrays of texels into ASTC blocks and back. Both directions take the same path: check the
// sizes, take the one lock, fetch a context from its slot, wrap the texel array as a codec image,
// run the codec, then reset the context before looking at the status. The lock is held until the
// call returns, so a second caller waits even when it needs a different context. Codec failures
// leave as exceptions, and the slot keeps its context for the next call.
struct ContextDeleter {
    void operator()(astcenc_context* context) const { astcenc_context_free(context); }
};
using ContextPtr = std::unique_ptr<astcenc_context, ContextDeleter>;

// Guards the three slots below and also the working state inside the contexts, which can't serve
// two images at once.
std::mutex contextsLock;
ContextPtr thoroughContext;
ContextPtr mediumContext;
ContextPtr decodeContext;

std::string CodecError(const char* what, astcenc_error error)
{
    return std::string("ASTC ") + what + " failed: " + astcenc_get_error_string(error);
}

// The caller must hold contextsLock, since the slot is tested and filled in separate steps.
// Quality and flags count only on the call that fills the slot, so a slot must be asked for with
// the same pair each time.
astcenc_context* ContextFor(ContextPtr& slot, float quality, unsigned flags)
{
    if (!slot) {
        astcenc_config config{};
        astcenc_error status = astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, quality, flags, &config);
        if (status != ASTCENC_SUCCESS) throw InvalidOperationException(CodecError("set-up", status));
        astcenc_context* made = nullptr;
        // One thread: the single codec call with thread index 0 then does the whole image.
        status = astcenc_context_alloc(&config, 1, &made);
        if (status != ASTCENC_SUCCESS) throw InvalidOperationException(CodecError("set-up", status));
        // The slot is filled only after success, so a failed set-up leaves it empty and the next
        // call tries again.
        slot.reset(made);
    }
    return slot.get();
}

constexpr astcenc_swizzle Identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};

void CheckSize(int width, int height)
{
    if (width < 1 || height < 1) throw ArgumentException("ASTC image size must be positive");
}

} // namespace

// Adding 3 before dividing rounds each side up to whole blocks: 5x4 texels give 2 x 1 blocks, 32
// bytes.
std::size_t CompressedSize(int width, int height)
{
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * BlockBytes;
}

std::vector<uint8_t> Compress4x4(std::span<const Color32> texels, int width, int height, bool highQuality)
{
    // Must come before the casts below: negative sides could wrap to a plausible product, as -2 x
    // -2 gives 4.
    CheckSize(width, height);
    if (texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw ArgumentException("ASTC compression needs width x height texels");
    std::lock_guard lock(contextsLock);
    astcenc_context* context = highQuality ? ContextFor(thoroughContext, ASTCENC_PRE_THOROUGH, 0)
                                           : ContextFor(mediumContext, ASTCENC_PRE_MEDIUM, 0);
    // the codec reads the slice through a non-const pointer but does not write it
    void* slice = const_cast<Color32*>(texels.data());
    // The codec takes an array of slice pointers, one per depth layer; with depth 1 the address of
    // the single pointer serves as that array.
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, &slice};
    std::vector<uint8_t> blocks(CompressedSize(width, height));
    astcenc_error status = astcenc_compress_image(context, &image, &Identity, blocks.data(), blocks.size(), 0);
    // Reset before the status check, so that a failed image also leaves the kept context ready for
    // the next one.
    astcenc_compress_reset(context);
    if (status != ASTCENC_SUCCESS) throw InvalidOperationException(CodecError("compression", status));
    return blocks;
}

std::vector<Color32> Decompress4x4(std::span<const uint8_t> blocks, int width, int height)
{
    CheckSize(width, height);
    if (blocks.size() != CompressedSize(width, height))
        throw ArgumentException("ASTC blocks do not match a " + std::to_string(width) + "x" + std::to_string(height) +
                                " image");
    std::lock_guard lock(contextsLock);
    astcenc_context* context = ContextFor(decodeContext, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY);
    std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    void* slice = texels.data();
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, &slice};
    astcenc_error status = astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &Identity, 0);
    astcenc_decompress_reset(context);
    if (status != ASTCENC_SUCCESS) throw InvalidOperationException(CodecError("decompression", status));
    return texels;
}

} // namespace Engine::Astc
