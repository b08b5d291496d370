// The code-module runtime: loads a game module from bytes (never from a path chosen outside),
// hands out the framework's own modules by name, and checks and records the supplementary metadata
// of the pre-compiled modules. A game module built against another framework build is refused
// before any of its code runs.
#pragma once

#include "platform/modules/LoadedModule.h"
#include "platform/modules/MetadataImage.h"
#include "platform/modules/ModuleImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// How a metadata image is matched to the running module: superset accepts an image whose module
// is part of this framework build with the same interface.
enum class MetadataMode { Consistent, Superset };

enum class MetadataLoadResult { Ok, BadImage, UnknownModule, FingerprintMismatch };

class ModuleRuntime {
public:
    // Loads a game module image from memory; returns the loaded module. Raises
    // ModuleLoadException when the bytes are no game module, the module was built against another
    // framework build, or the dynamic loader refuses it. The same image loaded twice is one module.
    static std::shared_ptr<LoadedModule> LoadFromBytes(const std::vector<uint8_t>& image);
    // The same for an image written in place, which the loader maps where it lies. `identity`
    // names the image's content (a digest its bytes were checked against): an image loaded again
    // under the same identity is the module already loaded, so the bytes are not read for that.
    static std::shared_ptr<LoadedModule> LoadImage(ModuleImage image, const std::string& identity);
    // A framework module or an already loaded game module by name; raises ModuleLoadException when
    // there is none.
    static std::shared_ptr<LoadedModule> Load(const std::string& name);
    // The same, null when there is none.
    static std::shared_ptr<LoadedModule> TryLoad(const std::string& name);
    // As at a new start of the process: loaded game modules are no longer found by name until
    // they are loaded again (their code stays mapped; the boot host and tests boot repeatedly).
    static void ForgetGameModules();
    // True for the name of a game module loaded in this process, also after ForgetGameModules.
    static bool IsGameModuleName(const std::string& name);
    // The modules that the framework module references, in reference order.
    static std::vector<std::shared_ptr<LoadedModule>> ReferencedModules();

    // Checks a metadata image against this framework build and records it (once per module).
    static MetadataLoadResult LoadMetadataForPrecompiledModule(const std::vector<uint8_t>& image, MetadataMode mode);
    // The metadata images recorded so far, in order.
    static std::vector<MetadataImage> RecordedMetadata();
    // Forgets the recorded metadata (a new boot in the same process).
    static void ResetMetadata();

    // "OK", "BadImage", ... as log lines show them.
    static const char* ResultName(MetadataLoadResult result);
    // "Consistent" or "Superset".
    static const char* ModeName(MetadataMode mode);
};

} // namespace Engine
