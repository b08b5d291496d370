// zlib streams through zlib itself; inflation reads in chunks of the shared 40960-byte buffer.
#include "boot/ZipUtils.h"

#include "platform/core/base/Exceptions.h"

#include <zlib.h>

#include <limits>
#include <string>

std::array<uint8_t, 40960> ZipUtils::dataTemp{};

std::vector<uint8_t> ZipUtils::Compress(const std::vector<uint8_t>& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw Engine::IOException("zlib compression failed: " + std::to_string(rc));
    out.resize(size);
    return out;
}

std::vector<uint8_t> ZipUtils::Decompress(const std::vector<uint8_t>& data)
{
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
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string message = rc == Z_BUF_ERROR ? "unexpected end of the zlib stream"
                                                    : std::string("bad zlib stream: ") + (stream.msg ? stream.msg : std::to_string(rc));
            inflateEnd(&stream);
            throw Engine::IOException(message);
        }
        const std::size_t inflated = dataTemp.size() - stream.avail_out;
        if (inflated > maxSize - out.size()) {
            inflateEnd(&stream);
            throw Engine::IOException("zlib: the stream inflates to more than " + std::to_string(maxSize) + " bytes");
        }
        out.insert(out.end(), dataTemp.data(), dataTemp.data() + inflated);
    }
    inflateEnd(&stream);
    return out;
}

std::string ZipUtils::DecompressAsString(const std::vector<uint8_t>& data)
{
    auto bytes = Decompress(data);
    return {bytes.begin(), bytes.end()};
}
