// ASTC 4x4 compression and decompression of 8-bit RGBA texels through libastcenc: the format
// that Android and iOS GPUs read. Rows go in and come out in the order given (the renderer
// hands them bottom row first, as GL expects the blocks). Single-threaded on the calling thread;
// the codec contexts are made once and kept, behind a lock.
#pragma once

#include "platform/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Astc {

// Bytes per 4x4 block.
inline constexpr std::size_t BlockBytes = 16;

// The size of the blocks of a width x height image (partial blocks at the edges count whole).
std::size_t CompressedSize(int width, int height);
// Compresses width x height texels; thorough search when highQuality is set, else medium.
// Raises ArgumentException when the texel count does not match, InvalidOperationException
// when the codec fails.
std::vector<uint8_t> Compress4x4(std::span<const Color32> texels, int width, int height, bool highQuality);
// Decodes the blocks of a width x height image. Raises ArgumentException when the block bytes
// do not match the size, InvalidOperationException when the codec fails.
std::vector<Color32> Decompress4x4(std::span<const uint8_t> blocks, int width, int height);

} // namespace Engine::Astc
