// The texture with CPU texels: W x H texels of 32-bit colour, with or without a mipmap chain.
// Texels are read and written on the CPU (row 0 is the bottom row, as on the GPU); Apply()
// marks what was written since the last Apply() as changed, and the renderer uploads only the
// changed region of each texture it draws with. Compress() turns the texels into ASTC 4x4
// blocks; from then on the texture is read-only (reads decode the blocks) and the GPU receives
// the blocks themselves.
// Main thread only. Whoever holds the shared pointer owns the texels; a destroyed texture keeps
// its memory until the last holder lets go but refuses every texel call.
//
//   auto atlas = Texture::Create(1024, 1024, TextureFormat::ARGB32, false, "atlas");
//   atlas->SetWrapMode(TextureWrapMode::Clamp);
//   atlas->WriteBlock(0, 0, 32, 32, texels);
//   atlas->Apply();
#pragma once

#include "platform/math/Color.h"
#include "platform/render/PixelRect.h"
#include "platform/render/TextureBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Texel formats: two byte orders of 8-bit RGBA (they differ only in the raw bytes), and ASTC
// 4x4 blocks after compression.
enum class TextureFormat { RGBA32, ARGB32, ASTC_4x4 };

class Texture final : public TextureBase {
public:
    // The largest side a texture may have.
    static constexpr int MaxSize = 16384;

    // A new texture of transparent black texels. Raises ArgumentOutOfRangeException for a side
    // below 1 or above MaxSize, and ArgumentException for a compressed format.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = false, const std::string& name = "");

    Kind GetKind() const override { return Kind::Texels; }
    // RGBA32 or ARGB32 as created; ASTC_4x4 once compressed.
    TextureFormat Format() const { return format_; }
    // True when the GPU copy carries a full mipmap chain.
    bool HasMipChain() const { return mipChain_; }
    // 1 + floor(log2(larger side)) with a mip chain, 1 without.
    int MipmapCount() const override;
    // True once compressed: texel writes raise InvalidOperationException.
    bool IsReadOnly() const { return format_ == TextureFormat::ASTC_4x4; }

    // --- texels (row 0 at the bottom)
    // Sets every texel to the colour.
    void Fill(Color32 color);
    // Every texel, bottom row first.
    std::vector<Color32> ReadTexels() const;
    // One texel; raises ArgumentOutOfRangeException outside the texture.
    Color32 ReadTexel(int x, int y) const;
    // A block of texels, bottom row first; raises ArgumentOutOfRangeException unless it lies
    // wholly inside the texture.
    std::vector<Color32> ReadBlock(int x, int y, int width, int height) const;
    // Writes one texel; raises ArgumentOutOfRangeException outside the texture.
    void WriteTexel(int x, int y, Color32 color);
    // Writes a block from texels given bottom row first (width x height of them); raises
    // ArgumentOutOfRangeException unless the block lies inside and ArgumentException when the
    // count does not match.
    void WriteBlock(int x, int y, int width, int height, std::span<const Color32> texels);
    // The texels as bytes in the format's order (R,G,B,A or A,R,G,B), or the ASTC blocks of
    // the first level once compressed.
    std::vector<uint8_t> RawData() const;
    // Replaces every texel from bytes in the format's order; raises ArgumentException unless
    // there are exactly width x height x 4 of them.
    void LoadRawData(std::span<const uint8_t> bytes);

    // Marks what was written since the last call as changed, for the renderer's next upload.
    // Nothing written: nothing to upload.
    void Apply();
    // Compresses to ASTC 4x4 (every mip level when there is a chain), thorough when highQuality
    // is set, else at medium effort. Pending writes go in too. Afterwards the texels are
    // read-only; compressing again does nothing.
    void Compress(bool highQuality);

    // --- read by the renderer when it uploads
    // Grows on every Apply() that changed something, and on compression.
    uint64_t Revision() const { return revision_; }
    // The region that changed after a GPU copy of the given revision: empty when nothing did,
    // none when the whole texture must go up again (the copy is too old to be patched).
    std::optional<PixelRect> ChangedSince(uint64_t revision) const;
    // The texels of the first level as stored, bottom row first (empty once compressed).
    std::span<const Color32> StoredTexels() const { return texels_; }
    // The ASTC blocks of each mip level, first level first (empty until compressed).
    const std::vector<std::vector<uint8_t>>& CompressedLevels() const { return levels_; }

private:
    Texture(int width, int height, TextureFormat format, bool mipChain);
    void CheckUsable() const;
    void CheckWritable() const;
    void CheckInside(int x, int y, int width, int height) const;
    void NoteWrite(const PixelRect& region);
    void ReplacedWhole();

    TextureFormat format_;
    bool mipChain_;
    std::vector<Color32> texels_;
    std::vector<std::vector<uint8_t>> levels_;

    // what changed: written since the last Apply, and the applied revisions the renderer may
    // still need to catch up with (older copies get the whole texture)
    struct Change {
        uint64_t revision;
        PixelRect region;
    };
    PixelRect pending_;
    std::vector<Change> changes_;
    uint64_t revision_ = 1;
    uint64_t wholeSince_ = 1; // copies older than this revision upload everything
};

} // namespace Engine
