// Finding and opening libjvm at run time, so that nothing links against it.
#pragma once

#include "platform/bridge/JavaResult.h"

#include <string>
#include <vector>

namespace Engine {

// The entry points of an opened libjvm (typed as JNI's invocation functions inside the bridge).
struct JvmLibrary {
    void* handle = nullptr;
    void* createJavaVm = nullptr;      // JNI_CreateJavaVM
    void* getCreatedJavaVms = nullptr; // JNI_GetCreatedJavaVMs
    std::string path;
};

// Opens the first candidate that loads and exports the invocation interface. Fails with
// kNoJavaBridge when none does; `detail` then lists what each candidate answered.
JavaResult<JvmLibrary> OpenJvmLibrary(const std::vector<std::string>& candidates, std::string* detail = nullptr);

} // namespace Engine
