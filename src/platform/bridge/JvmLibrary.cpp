// Finding and opening libjvm at run time.
#include "platform/bridge/JvmLibrary.h"

#include <dlfcn.h>

namespace Engine {

// Walks the candidate paths in order and returns the first library that opens and exports both
// invocation functions. Each non-empty path that fails adds its reason to one text, which is
// handed to the caller only when no candidate is left.
JavaResult<JvmLibrary> OpenJvmLibrary(const std::vector<std::string>& candidates, std::string* detail)
{
    std::string tried;
    for (const std::string& path : candidates) {
        if (path.empty()) continue;
        // global, so that the virtual machine's own libraries (libjava, libverify) bind to it
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + path + ": " + (why ? why : "cannot be opened");
            continue;
        }
        void* create = dlsym(handle, "JNI_CreateJavaVM");
        void* created = dlsym(handle, "JNI_GetCreatedJavaVMs");
        if (!create || !created) {
            tried += (tried.empty() ? "" : "; ") + path + ": no invocation interface";
            dlclose(handle);
            continue;
        }
        // The handle stays open in the result, since the two function pointers are valid only
        // while the library is loaded.
        return JavaResult<JvmLibrary>::Success(JvmLibrary{handle, create, created, path});
    }
    if (detail) *detail = tried.empty() ? std::string("no libjvm candidates") : tried;
    return JavaResult<JvmLibrary>::Failure(kNoJavaBridge);
}

} // namespace Engine
