// The supplementary metadata image of one pre-compiled module: the module's name and the
// fingerprint of the framework build it describes. The publisher writes one per pre-compiled
// module; the boot hands each to the runtime before the game module is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct MetadataImage {
    std::string module;      // the pre-compiled module's name
    std::string fingerprint; // the framework build's fingerprint
};

// The bytes of a metadata image (uncompressed).
std::vector<uint8_t> WriteMetadataImage(const MetadataImage& image);
// The image in the bytes, or nothing when they are not a well-formed metadata image.
std::optional<MetadataImage> ReadMetadataImage(const std::vector<uint8_t>& bytes);

} // namespace Engine
