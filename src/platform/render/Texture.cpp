// Texture texels, their change tracking for uploads, and compression.
#include "platform/render/Texture.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/AstcCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {

namespace {

// the applied changes kept for renderers that lag behind; an older copy uploads everything
constexpr std::size_t KeptChanges = 32;

// Widens each side before multiplying, so the product is not computed in int.
std::size_t TexelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The next mip level: each texel the average of the 2x2 (or 2x1 at an odd edge) it covers.
std::vector<Color32> HalfSize(const std::vector<Color32>& texels, int width, int height, int& outWidth, int& outHeight)
{
    // Halving rounds down but stops at 1, so a 4x1 level becomes 2x1 and then 1x1.
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<Color32> out(TexelCount(outWidth, outHeight));
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            // The clamp matters when a side is 1: both samples then read the same row or column,
            // and counting it twice leaves the mean correct.
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            const Color32 s[4] = {texels[y0 * width + x0], texels[y0 * width + x1], texels[y1 * width + x0],
                                  texels[y1 * width + x1]};
            auto mean = [&](auto channel) {
                int sum = 0;
                for (const Color32& c : s) sum += c.*channel;
                // Adding 2 rounds to nearest: a sum of 2 gives 1, where plain division gives 0.
                // The largest sum, 1020, still gives 255.
                return static_cast<uint8_t>((sum + 2) / 4);
            };
            out[y * outWidth + x] = {mean(&Color32::r), mean(&Color32::g), mean(&Color32::b), mean(&Color32::a)};
        }
    }
    return out;
}

} // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format, bool mipChain,
                                         const std::string& name)
{
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize)
        throw ArgumentOutOfRangeException("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                          " is outside 1.." + std::to_string(MaxSize));
    // Reads of a compressed texture take their data from levels_, which Compress() fills; a new
    // texture has only texels_.
    if (format == TextureFormat::ASTC_4x4)
        throw ArgumentException("a texture is created uncompressed; compress it with Compress()");
    std::shared_ptr<Texture> texture(new Texture(width, height, format, mipChain));
    texture->SetName(name);
    return texture;
}

Texture::Texture(int width, int height, TextureFormat format, bool mipChain)
    : TextureBase(width, height), format_(format), mipChain_(mipChain),
      texels_(TexelCount(width, height), Color32(0, 0, 0, 0))
{
}

int Texture::MipmapCount() const
{
    if (!mipChain_) return 1;
    // Counts the halvings of the longer side down to 1, plus the full-size level: 256 gives 9, and
    // so does 300. This matches the number of levels Compress() builds.
    return std::bit_width(static_cast<unsigned>(std::max(width_, height_)));
}

void Texture::CheckUsable() const
{
    if (IsDestroyed()) throw InvalidOperationException("the texture \"" + Name() + "\" was destroyed");
}

void Texture::CheckWritable() const
{
    CheckUsable();
    if (IsReadOnly())
        throw InvalidOperationException("the texture \"" + Name() + "\" is compressed; its texels are read-only");
}

void Texture::CheckInside(int x, int y, int width, int height) const
{
    // Comparing with width_ - x avoids the overflow that x + width could run into. An empty block
    // passes, even right at the far edge.
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > width_ - x || height > height_ - y)
        throw ArgumentOutOfRangeException("the block " + PixelRect{x, y, width, height}.ToString() +
                                          " is outside the texture \"" + Name() + "\" of " + std::to_string(width_) +
                                          "x" + std::to_string(height_));
}

// Gathers writes into one rectangle covering them all. ChangedSince() does not report it until
// Apply() gives it a revision.
void Texture::NoteWrite(const PixelRect& region) { pending_ = PixelRect::Union(pending_, region); }

// Sets wholeSince_ to the new revision, so that any older copy is told to upload everything. The
// recorded and pending regions are dropped because that full upload covers them.
void Texture::ReplacedWhole()
{
    ++revision_;
    wholeSince_ = revision_;
    changes_.clear();
    pending_ = {};
}

void Texture::Fill(Color32 color)
{
    CheckWritable();
    std::fill(texels_.begin(), texels_.end(), color);
    NoteWrite({0, 0, width_, height_});
}

std::vector<Color32> Texture::ReadTexels() const
{
    CheckUsable();
    // The front level is the full-size one.
    if (IsReadOnly()) return Astc::Decompress4x4(levels_.front(), width_, height_);
    return texels_;
}

Color32 Texture::ReadTexel(int x, int y) const
{
    CheckUsable();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw ArgumentOutOfRangeException("the texel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") is outside the texture \"" + Name() + "\"");
    if (!IsReadOnly()) return texels_[static_cast<std::size_t>(y) * width_ + x];
    // decode only the block that holds the texel
    const std::vector<uint8_t>& blocks = levels_.front();
    // Rounds up, so a partly filled block at the right edge counts: a width of 10 takes 3 blocks.
    std::size_t blocksAcross = (width_ + 3) / 4;
    // In a texture 10 wide, texel (5, 6) lies in block column 1 of block row 1, so it is block 1 *
    // 3 + 1 = 4.
    std::size_t at = ((y / 4) * blocksAcross + x / 4) * Astc::BlockBytes;
    std::vector<Color32> block = Astc::Decompress4x4(std::span(blocks).subspan(at, Astc::BlockBytes), 4, 4);
    // Within its block, that texel (5, 6) is at column 1 of row 2, index 2 * 4 + 1 = 9.
    return block[(y % 4) * 4 + x % 4];
}

std::vector<Color32> Texture::ReadBlock(int x, int y, int width, int height) const
{
    CheckUsable();
    CheckInside(x, y, width, height);
    std::vector<Color32> decoded;
    // A pointer lets the uncompressed case read texels_ without copying it first.
    const std::vector<Color32>* source = &texels_;
    if (IsReadOnly()) {
        // Decodes the whole texture however small the block is, so for single texels ReadTexel()
        // is the cheaper call.
        decoded = Astc::Decompress4x4(levels_.front(), width_, height_);
        source = &decoded;
    }
    std::vector<Color32> out(TexelCount(width, height));
    for (int row = 0; row < height; ++row)
        std::copy_n(source->begin() + (static_cast<std::ptrdiff_t>(y + row) * width_ + x), width,
                    out.begin() + static_cast<std::ptrdiff_t>(row) * width);
    return out;
}

void Texture::WriteTexel(int x, int y, Color32 color)
{
    CheckWritable();
    // As a 1x1 block, x equal to width_ is refused, since no column is left there.
    CheckInside(x, y, 1, 1);
    texels_[static_cast<std::size_t>(y) * width_ + x] = color;
    NoteWrite({x, y, 1, 1});
}

void Texture::WriteBlock(int x, int y, int width, int height, std::span<const Color32> texels)
{
    CheckWritable();
    // Has to precede the size test: TexelCount() converts to an unsigned type, where a negative
    // side would become a huge count.
    CheckInside(x, y, width, height);
    if (texels.size() != TexelCount(width, height))
        throw ArgumentException("a block of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                std::to_string(TexelCount(width, height)) + " texels, not " +
                                std::to_string(texels.size()));
    // The source rows are packed at the block's width while the destination rows are width_ apart,
    // so each row is copied separately.
    for (int row = 0; row < height; ++row)
        std::copy_n(texels.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    texels_.begin() + (static_cast<std::ptrdiff_t>(y + row) * width_ + x));
    NoteWrite({x, y, width, height});
}

std::vector<uint8_t> Texture::RawData() const
{
    CheckUsable();
    // Gives the compressed blocks of the full-size level only, without the smaller mip levels.
    if (IsReadOnly()) return levels_.front();
    std::vector<uint8_t> bytes(texels_.size() * 4);
    if (format_ == TextureFormat::RGBA32) {
        // Relies on Color32 being four bytes laid out as r, g, b, a.
        std::memcpy(bytes.data(), texels_.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < texels_.size(); ++i) {
            const Color32& c = texels_[i];
            // In the other uncompressed layout alpha comes first: the texel (1, 2, 3, 4) is
            // written as 4, 1, 2, 3.
            bytes[i * 4] = c.a;
            bytes[i * 4 + 1] = c.r;
            bytes[i * 4 + 2] = c.g;
            bytes[i * 4 + 3] = c.b;
        }
    }
    return bytes;
}

void Texture::LoadRawData(std::span<const uint8_t> bytes)
{
    CheckWritable();
    if (bytes.size() != texels_.size() * 4)
        throw ArgumentException("raw data of " + std::to_string(bytes.size()) + " bytes does not fill a " +
                                std::to_string(width_) + "x" + std::to_string(height_) + " texture of 4 bytes a texel");
    if (format_ == TextureFormat::RGBA32) {
        std::memcpy(texels_.data(), bytes.data(), bytes.size());
    } else {
        // Reverses the order RawData() writes: bytes 4, 1, 2, 3 become the texel (1, 2, 3, 4).
        for (std::size_t i = 0; i < texels_.size(); ++i)
            texels_[i] = {bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3], bytes[i * 4]};
    }
    NoteWrite({0, 0, width_, height_});
}

void Texture::Apply()
{
    CheckUsable();
    // Without writes the revision stays as it is, so copies that are up to date remain so.
    if (pending_.IsEmpty()) return;
    // Raised before the change is recorded, so an entry carries the revision it leads to.
    ++revision_;
    changes_.push_back({revision_, pending_});
    pending_ = {};
    // If the list holds revisions 5 to 37, entry 5 is dropped and wholeSince_ becomes 5. A copy at
    // 5 can still be patched with 6 to 37, but one at 4 lacks the dropped change.
    if (changes_.size() > KeptChanges) {
        // copies from before the dropped change can no longer be patched
        wholeSince_ = changes_.front().revision;
        changes_.erase(changes_.begin());
    }
}

// Has three outcomes: an empty rectangle when the caller is up to date, no value when it must
// upload everything, and otherwise one rectangle covering each later change. Writes not yet
// applied are left out.
std::optional<PixelRect> Texture::ChangedSince(uint64_t revision) const
{
    if (revision >= revision_) return PixelRect{};
    if (revision < wholeSince_) return std::nullopt;
    PixelRect changed;
    for (const Change& change : changes_)
        if (change.revision > revision) changed = PixelRect::Union(changed, change.region);
    return changed;
}

// Builds the levels in a local list first, so an exception from the codec leaves the texture as it
// was. Pending writes need no Apply() beforehand, since texels_ already contains them.
void Texture::Compress(bool highQuality)
{
    CheckUsable();
    // Also keeps a second call from compressing texels_ after it was emptied.
    if (IsReadOnly()) return;
    std::vector<std::vector<uint8_t>> levels;
    levels.push_back(Astc::Compress4x4(texels_, width_, height_, highQuality));
    if (mipChain_) {
        std::vector<Color32> level = texels_;
        int w = width_, h = height_;
        // Goes on until both sides are 1, so a long, narrow texture gets its full chain.
        while (w > 1 || h > 1) {
            int nw = 0, nh = 0;
            level = HalfSize(level, w, h, nw, nh);
            w = nw;
            h = nh;
            levels.push_back(Astc::Compress4x4(level, w, h, highQuality));
        }
    }
    levels_ = std::move(levels);
    format_ = TextureFormat::ASTC_4x4;
    texels_.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    texels_.shrink_to_fit();
    // The storage format has changed, so older copies cannot be patched by region and need a full
    // upload.
    ReplacedWhole();
}

} // namespace Engine
