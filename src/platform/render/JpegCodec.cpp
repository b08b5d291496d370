// JPEG through libjpeg-turbo. libjpeg reports errors by a call that must not return, so the
// decoder jumps back out of the library with longjmp; the function that sets the jump point
// holds no object with a destructor, and the pixels live in the caller's picture.
#include "platform/render/JpegCodec.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/ImageRefusal.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

namespace Engine::Jpeg {

namespace {

// Progressive files may hold any number of scans; each costs a pass over the whole picture.
constexpr int MaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (level -1) are corrupt or missing data that libjpeg would paper over with grey.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0) OnError(info);
}

void OnProgress(j_common_ptr info)
{
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > MaxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", MaxScans);
        std::longjmp(manager->jump, 1);
    }
}

enum class Outcome { Done, Damaged, TooLarge };

Outcome DecodeInto(std::span<const uint8_t> bytes, const ImageLimits& limits, RgbaImage& out, ErrorManager& errors,
                   long long& claimedWidth, long long& claimedHeight)
{
    jpeg_decompress_struct decoder;
    jpeg_progress_mgr progress;
    std::memset(&decoder, 0, sizeof decoder);
    decoder.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&decoder);
        return Outcome::Damaged;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = static_cast<long>(limits.maxBytes);
    progress.progress_monitor = OnProgress;
    decoder.progress = &progress;
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    claimedWidth = decoder.image_width;
    claimedHeight = decoder.image_height;
    // the header alone is read so far: refuse before a byte of pixels is taken
    if (!limits.Allows(claimedWidth, claimedHeight)) {
        jpeg_destroy_decompress(&decoder);
        return Outcome::TooLarge;
    }
    decoder.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder);
    out.width = static_cast<int>(decoder.output_width);
    out.height = static_cast<int>(decoder.output_height);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(decoder.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return Outcome::Done;
}

} // namespace

bool HasSignature(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

RgbaImage Decode(std::span<const uint8_t> bytes, const ImageLimits& limits)
{
    if (!HasSignature(bytes)) throw ArgumentException("damaged JPEG image: no JPEG start marker");
    RgbaImage out;
    ErrorManager errors;
    long long width = 0, height = 0;
    switch (DecodeInto(bytes, limits, out, errors, width, height)) {
    case Outcome::Done: return out;
    case Outcome::TooLarge: throw ArgumentException(ImageTooLarge("JPEG", width, height, limits));
    case Outcome::Damaged: break;
    }
    throw ArgumentException(std::string("damaged JPEG image: ") + errors.message);
}

} // namespace Engine::Jpeg
