// Compression and decompression of zlib streams (RFC 1950): the game module, the metadata images
// and the custom resource pack are stored this way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZipUtils {
public:
    // The read buffer every decompression goes through (main thread only: one buffer per process).
    static std::array<uint8_t, 40960> dataTemp;

    // The zlib stream of data at the default compression level.
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& data);
    // The inflated bytes of a zlib stream; raises Engine::IOException for a bad or cut-off stream.
    static std::vector<uint8_t> Decompress(const std::vector<uint8_t>& data);
    // The same, raising Engine::IOException as soon as the stream inflates to more than maxSize
    // bytes (a few kilobytes of zlib can stand for gigabytes).
    static std::vector<uint8_t> Decompress(const std::vector<uint8_t>& data, std::size_t maxSize);
    // Decompress, read as UTF-8 text.
    static std::string DecompressAsString(const std::vector<uint8_t>& data);
};
