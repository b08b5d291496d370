// Image files made in memory for the decoder's tests and fuzz seeds: a JPEG through libjpeg's
// own encoder, and real files whose headers are rewritten to claim another size, so that the
// decoder's size limits can be tried without huge pictures. Header-only; links libjpeg.
#pragma once

#include "platform/render/PngCodec.h"
#include "platform/render/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace TestSupport {

// A baseline (or progressive) JPEG of the picture at the quality given; alpha is dropped.
inline std::vector<uint8_t> EncodeJpeg(const Engine::RgbaImage& image, int quality = 75, bool progressive = false)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(image.width);
    encoder.image_height = static_cast<JDIMENSION>(image.height);
    encoder.input_components = 4;
    encoder.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.pixels.data()) + encoder.next_scanline * image.width * 4;
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&encoder);
    std::free(buffer);
    return bytes;
}

// The CRC-32 that PNG chunks carry.
inline uint32_t PngCrc32(const uint8_t* data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG of the small picture whose header claims the size (its checksum made to match).
inline std::vector<uint8_t> PngClaiming(const Engine::RgbaImage& small, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = Engine::Png::Encode(small);
    auto put = [&](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    // the signature (8), the IHDR chunk's length (4) and type (4), then width and height; the
    // checksum covers the type and the data
    put(16, width);
    put(20, height);
    put(29, PngCrc32(&bytes[12], 17));
    return bytes;
}

} // namespace TestSupport
