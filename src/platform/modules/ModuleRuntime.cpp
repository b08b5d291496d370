// Game modules go from memory to the dynamic loader through an anonymous memory file, so the
// loader only ever opens what the runtime itself wrote. The manifest is read from the bytes first:
// the module's static initialisers (its type registrations) run only for a module of this build.
#include "platform/modules/ModuleRuntime.h"

#include "platform/core/DescriptorWrite.h"
#include "platform/modules/FrameworkFingerprint.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/ModuleErrors.h"
#include "platform/modules/ModuleManifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

struct RuntimeState {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<LoadedModule>> modules; // by name
    std::vector<MetadataImage> metadata;
    std::map<std::string, std::shared_ptr<LoadedModule>> forgotten; // game modules hidden by ForgetGameModules
};

RuntimeState& State()
{
    static RuntimeState state;
    static bool framework = [] {
        for (const auto& name : FrameworkModuleNames())
            state.modules[name] = std::make_shared<LoadedModule>(name, FrameworkFingerprint(), true);
        return true;
    }();
    (void)framework;
    return state;
}

// The identity of an image that nobody named: a hash of its bytes, told apart from the digests
// that callers name images by.
std::string ContentIdentity(std::span<const uint8_t> bytes)
{
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return "bytes:" + std::to_string(std::hash<std::string_view>{}(view)) + ":" + std::to_string(bytes.size());
}

// Maps the image: its memory file (`fd`, taken from the image) opened through /proc, or, where
// there is none, a file in a private folder that this process creates (mode 0700) and removes
// again right after the open.
void* OpenImage(int fd, const ModuleImage& image, std::string& error)
{
    if (fd >= 0) {
        std::string path = "/proc/self/fd/" + std::to_string(fd);
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // a loaded module keeps its memory file open for good: the loader knows it by this
        // path, and a later image opened under a reused descriptor number would be handed the
        // old module instead of being mapped
        if (!handle) {
            error = ::dlerror();
            ::close(fd);
        }
        return handle;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/stagehand-module-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        error = std::string("cannot create a private folder: ") + std::strerror(errno);
        return nullptr;
    }
    std::string file = folder + "/" + "module.so";
    void* handle = nullptr;
    int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out >= 0 && WriteFully(out, image.Bytes().data(), image.Bytes().size()) == 0) {
        ::close(out);
        handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) error = ::dlerror();
    } else {
        if (out >= 0) ::close(out);
        error = "cannot write the module image";
    }
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
    return handle;
}

} // namespace

std::shared_ptr<LoadedModule> ModuleRuntime::LoadFromBytes(const std::vector<uint8_t>& image)
{
    const std::string identity = ContentIdentity(image);
    ModuleImage copy(image.size());
    copy.Append(image.data(), image.size());
    return LoadImage(std::move(copy), identity);
}

std::shared_ptr<LoadedModule> ModuleRuntime::LoadImage(ModuleImage image, const std::string& identity)
{
    auto manifest = ReadModuleManifest(image.Bytes());
    if (!manifest) throw ModuleLoadException("The bytes are not a game module: no module manifest found");
    if (manifest->fingerprint != FrameworkFingerprint())
        throw ModuleLoadException(
            "Game module " + manifest->name + " was built against another framework build (module fingerprint " +
            manifest->fingerprint + ", this framework " + FrameworkFingerprint() + "); it is not loaded");

    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (auto it = state.modules.find(manifest->name); it != state.modules.end()) {
        if (it->second->IsFramework())
            throw ModuleLoadException("Game module " + manifest->name +
                                      " has the name of a framework module; it is not loaded");
        if (it->second->contentDigest_ == identity) return it->second;
    }
    if (auto it = state.forgotten.find(manifest->name);
        it != state.forgotten.end() && it->second->contentDigest_ == identity) {
        auto module = it->second; // mapped already: its types are registered still
        state.forgotten.erase(it);
        state.modules[manifest->name] = module;
        return module;
    }
    std::string error;
    void* handle = OpenImage(image.TakeMemoryFile(), image, error);
    if (!handle) throw ModuleLoadException("Game module " + manifest->name + " could not be loaded: " + error);
    auto module = std::make_shared<LoadedModule>(manifest->name, manifest->fingerprint, false);
    module->handle_ = handle;
    module->contentDigest_ = identity;
    state.forgotten.erase(manifest->name);
    state.modules[manifest->name] = module;
    return module;
}

void ModuleRuntime::ForgetGameModules()
{
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (auto it = state.modules.begin(); it != state.modules.end();) {
        if (it->second->IsFramework()) {
            ++it;
            continue;
        }
        state.forgotten[it->first] = it->second;
        it = state.modules.erase(it);
    }
}

bool ModuleRuntime::IsGameModuleName(const std::string& name)
{
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.modules.find(name);
    return (it != state.modules.end() && !it->second->IsFramework()) || state.forgotten.count(name) > 0;
}

std::shared_ptr<LoadedModule> ModuleRuntime::TryLoad(const std::string& name)
{
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.modules.find(name);
    return it == state.modules.end() ? nullptr : it->second;
}

std::shared_ptr<LoadedModule> ModuleRuntime::Load(const std::string& name)
{
    if (auto module = TryLoad(name)) return module;
    throw ModuleLoadException("Could not load module '" + name + "' or one of its dependencies");
}

std::vector<std::shared_ptr<LoadedModule>> ModuleRuntime::ReferencedModules()
{
    std::vector<std::shared_ptr<LoadedModule>> referenced;
    for (const auto& name : FrameworkModuleNames())
        if (name != PluginModule) referenced.push_back(Load(name));
    return referenced;
}

MetadataLoadResult ModuleRuntime::LoadMetadataForPrecompiledModule(const std::vector<uint8_t>& bytes, MetadataMode mode)
{
    auto image = ReadMetadataImage(bytes);
    if (!image) return MetadataLoadResult::BadImage;
    auto known = PrecompiledModuleNames();
    if (std::find(known.begin(), known.end(), image->module) == known.end()) return MetadataLoadResult::UnknownModule;
    // both modes need the same interface; superset only also tolerates a repeated image
    if (image->fingerprint != FrameworkFingerprint()) return MetadataLoadResult::FingerprintMismatch;
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& recorded : state.metadata)
        if (recorded.module == image->module)
            return mode == MetadataMode::Superset ? MetadataLoadResult::Ok : MetadataLoadResult::BadImage;
    state.metadata.push_back(*image);
    return MetadataLoadResult::Ok;
}

std::vector<MetadataImage> ModuleRuntime::RecordedMetadata()
{
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.metadata;
}

void ModuleRuntime::ResetMetadata()
{
    RuntimeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.metadata.clear();
}

const char* ModuleRuntime::ResultName(MetadataLoadResult result)
{
    switch (result) {
    case MetadataLoadResult::Ok: return "OK";
    case MetadataLoadResult::BadImage: return "BadImage";
    case MetadataLoadResult::UnknownModule: return "UnknownModule";
    case MetadataLoadResult::FingerprintMismatch: return "FingerprintMismatch";
    }
    return "Unknown";
}

const char* ModuleRuntime::ModeName(MetadataMode mode)
{
    return mode == MetadataMode::Superset ? "Superset" : "Consistent";
}

} // namespace Engine
