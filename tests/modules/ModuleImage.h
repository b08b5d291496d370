// The sample game module's bytes, as the boot would hand them to the runtime, and a copy of them
// as built against another framework build.
#pragma once

#include "platform/modules/FrameworkFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<uint8_t> QuillImage()
{
    std::ifstream in(QUILL_MODULE_PATH, std::ios::binary);
    if (!in) throw std::runtime_error("sample module missing: " QUILL_MODULE_PATH);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The module with another fingerprint in its manifest, as a module built against another
// framework build carries.
inline std::vector<uint8_t> QuillImageFromAnotherFramework()
{
    auto image = QuillImage();
    const std::string marker = "fingerprint=" + Engine::FrameworkFingerprint();
    auto at = std::search(image.begin(), image.end(), marker.begin(), marker.end());
    if (at == image.end()) throw std::runtime_error("no manifest in the sample module");
    auto digit = at + static_cast<std::ptrdiff_t>(std::string("fingerprint=").size());
    *digit = *digit == '0' ? '1' : '0';
    return image;
}
