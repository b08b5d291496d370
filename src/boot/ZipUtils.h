// Compression and decompression of zlib streams (RFC 1950): the game module, the metadata images
// and the custom resource pack are stored this way.
#pragma once

#include "platform/modules/ModuleImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

    // Where an inflate writes in place: room for at least `bytes` more right after what was
    // written, then how much of that room was used.
    class Output {
    public:
        virtual ~Output() = default;
        virtual std::span<uint8_t> Room(size_t bytes) = 0;
        virtual void Commit(size_t bytes) = 0;
    };
    // Inflates a zlib stream straight into the output's room, without a copy of what it writes
    // (for the game module, the largest stream there is); raises Engine::IOException for a bad
    // or cut-off stream, after which the output holds what was inflated before the fault.
    static void Decompress(const std::vector<uint8_t>& data, Output& out);
    // A game module's zlib stream inflated in place into an image that the loader maps where it
    // lies (Engine::ModuleRuntime::LoadImage); raises Engine::IOException as Decompress does.
    static Engine::ModuleImage DecompressModule(const std::vector<uint8_t>& data);
    // Decompress, read as UTF-8 text.
    static std::string DecompressAsString(const std::vector<uint8_t>& data);
};
