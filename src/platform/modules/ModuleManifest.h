// The manifest a game module carries in an ELF section of its own: its module name and the
// framework fingerprint it was built against. The runtime reads it from the module's bytes before
// the module is mapped, so nothing of a foreign module runs.
#pragma once

#include "platform/modules/FrameworkFingerprintValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// The name of the ELF section that holds the manifest.
inline constexpr const char* ModuleManifestSection = ".stagehand_module";

struct ModuleManifest {
    std::string name;        // the module name ("Quill")
    std::string fingerprint; // the framework fingerprint the module was built against
};

// The manifest of a module image, or nothing when the bytes are no 64-bit ELF image or carry
// no manifest section. Never reads outside the bytes.
std::optional<ModuleManifest> ReadModuleManifest(std::span<const uint8_t> image);
inline std::optional<ModuleManifest> ReadModuleManifest(const std::vector<uint8_t>& image)
{
    return ReadModuleManifest(std::span<const uint8_t>(image.data(), image.size()));
}

// The manifest text for a module name with this build's fingerprint.
std::string ModuleManifestText(const std::string& name, const std::string& fingerprint);

} // namespace Engine

// Declares, once in a game module, its name; the fingerprint is the framework build's it compiles
// against. Written as plain text in the module's own section.
#define STAGEHAND_GAME_MODULE(NameText)                                                                                \
    extern "C" __attribute__((used, section(".stagehand_module")))                                                     \
    const char stagehandModuleManifest[] = "stagehand-module\nname=" NameText                                          \
                                           "\nfingerprint=" STAGEHAND_FRAMEWORK_FINGERPRINT "\n"
