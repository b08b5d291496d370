// Metadata images as a small line format: a magic line, then "module=" and "fingerprint=" lines.
#include "platform/modules/MetadataImage.h"

#include <sstream>

namespace Engine {

namespace {
constexpr const char* Magic = "stagehand-metadata 1";
}

std::vector<uint8_t> WriteMetadataImage(const MetadataImage& image)
{
    std::string text = std::string(Magic) + "\nmodule=" + image.module + "\nfingerprint=" + image.fingerprint + "\n";
    return {text.begin(), text.end()};
}

std::optional<MetadataImage> ReadMetadataImage(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > 4096) return std::nullopt; // an image is a few lines; anything bigger is not one
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(lines, line) || line != Magic) return std::nullopt;
    MetadataImage image;
    while (std::getline(lines, line)) {
        if (line.rfind("module=", 0) == 0) image.module = line.substr(7);
        else if (line.rfind("fingerprint=", 0) == 0) image.fingerprint = line.substr(12);
        else if (!line.empty()) return std::nullopt;
    }
    if (image.module.empty() || image.fingerprint.empty()) return std::nullopt;
    return image;
}

} // namespace Engine
