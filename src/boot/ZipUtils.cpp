// zlib streams through zlib itself. Decompress into a vector reads in chunks of the shared
// 40960-byte buffer; the in-place form writes straight into the caller's output.
#include "boot/ZipUtils.h"

#include "platform/core/base/Exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

// Compresses in a single call and inflates in a loop that runs until zlib reports the end of the
// stream. The vector form collects each chunk in the shared buffer, checks it against the limit
// and then appends it. The other form asks an Output for room, lets zlib write there and commits
// what was used; a module image is filled through it by a small adapter.
std::array<uint8_t, 40960> ZipUtils::dataTemp{};

std::vector<uint8_t> ZipUtils::Compress(const std::vector<uint8_t>& data)
{
    // compressBound gives the worst-case length, so compress2 has enough room even for data that
    // does not shrink. size goes in as the capacity and comes back as the real length, hence the
    // resize below.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw Engine::IOException("zlib compression failed: " + std::to_string(rc));
    out.resize(size);
    return out;
}

std::vector<uint8_t> ZipUtils::Decompress(const std::vector<uint8_t>& data)
{
    // With the largest size_t as the limit, the size check in the other overload can never fail.
    return Decompress(data, std::numeric_limits<std::size_t>::max());
}

std::vector<uint8_t> ZipUtils::Decompress(const std::vector<uint8_t>& data, std::size_t maxSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw Engine::IOException("zlib: cannot start inflating");
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<uint8_t> out;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = dataTemp.data();
        stream.avail_out = static_cast<uInt>(dataTemp.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        // The output buffer is offered empty on each round, so Z_BUF_ERROR means that the input
        // ran out before the end marker; empty input ends here too.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string message = rc == Z_BUF_ERROR ? "unexpected end of the zlib stream"
                                                    : std::string("bad zlib stream: ") +
                                                          (stream.msg ? stream.msg : std::to_string(rc));
            inflateEnd(&stream);
            throw Engine::IOException(message);
        }
        const std::size_t inflated = dataTemp.size() - stream.avail_out;
        // out never grows past maxSize, so the subtraction cannot wrap. With a limit of 50000, a
        // first chunk of 40960 leaves 9040, and a second full chunk raises before it is appended.
        if (inflated > maxSize - out.size()) {
            inflateEnd(&stream);
            throw Engine::IOException("zlib: the stream inflates to more than " + std::to_string(maxSize) + " bytes");
        }
        out.insert(out.end(), dataTemp.data(), dataTemp.data() + inflated);
    }
    inflateEnd(&stream);
    return out;
}

void ZipUtils::Decompress(const std::vector<uint8_t>& data, Output& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw Engine::IOException("zlib: cannot start inflating");
    stream.next_in = const_cast<Bytef*>(data.data());
    // zlib counts in 32 bits: a larger input is fed in pieces
    constexpr size_t piece = size_t(1) << 30;
    size_t fed = std::min(data.size(), piece);
    stream.avail_in = static_cast<uInt>(fed);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Refilled only when zlib has used up the last piece. next_in stays as it is, because zlib
        // has already moved it to the following byte of the same array.
        if (stream.avail_in == 0 && fed < data.size()) {
            const size_t next = std::min(data.size() - fed, piece);
            stream.avail_in = static_cast<uInt>(next);
            fed += next;
        }
        // large steps: each one is a call into zlib and a look at the output's room
        std::span<uint8_t> room = out.Room(size_t(1) << 20);
        // The room may be larger than the 32-bit avail_out can count, so one step offers at most
        // one piece of it.
        const size_t offered = std::min(room.size(), piece);
        stream.next_out = room.data();
        stream.avail_out = static_cast<uInt>(offered);
        rc = inflate(&stream, Z_NO_FLUSH);
        // Committed before rc is looked at, so the bytes of the final or failing step count as
        // well.
        out.Commit(offered - stream.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string message = rc == Z_BUF_ERROR ? "unexpected end of the zlib stream"
                                                    : std::string("bad zlib stream: ") +
                                                          (stream.msg ? stream.msg : std::to_string(rc));
            inflateEnd(&stream);
            throw Engine::IOException(message);
        }
    }
    inflateEnd(&stream);
}

namespace {

// Passes both calls on to the image, which it holds by reference, so the image must outlive it.
class ImageOutput : public ZipUtils::Output {
public:
    explicit ImageOutput(Engine::ModuleImage& image) : image_(image) {}
    std::span<uint8_t> Room(size_t bytes) override { return image_.Room(bytes); }
    void Commit(size_t bytes) override { image_.Commit(bytes); }

private:
    Engine::ModuleImage& image_;
};

} // namespace

Engine::ModuleImage ZipUtils::DecompressModule(const std::vector<uint8_t>& data)
{
    Engine::ModuleImage image(data.size() * 4); // room that is never written costs nothing
    ImageOutput out(image);
    Decompress(data, out);
    return image;
}

std::string ZipUtils::DecompressAsString(const std::vector<uint8_t>& data)
{
    auto bytes = Decompress(data);
    return {bytes.begin(), bytes.end()};
}
