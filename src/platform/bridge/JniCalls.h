// Inside the bridge: the JNI work behind the handles, in terms of raw references (jobject as
// void*), so that the handles' header needs no jni.h. Without JNI headers at build time every
// function here reports kNoJavaBridge.
#pragma once

#include "platform/bridge/JavaArg.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/JavaResult.h"

#include <string>
#include <vector>

namespace Engine::JniCalls {

// What the caller wants back from a call.
enum class Want { Nothing, Bool, Object };

// What a call gave back.
struct CallOutcome {
    bool boolean = false;
    void* object = nullptr; // a new global reference, or null
};

// See JavaBridge.
bool Configure(JavaBridgeOptions options);
JavaResult<void> Start();
std::string UnavailableDetail();

// A global reference to the class of that dotted name.
JavaResult<void*> FindClass(const std::string& className);
// A global reference to a new object made by the class's constructor without arguments.
JavaResult<void*> Construct(const std::string& className);
// Calls the public method of that name whose parameters take the arguments; `target` is the
// object, or the class for a static call.
JavaResult<CallOutcome> Call(void* target, bool isStatic, const std::string& method, const std::vector<JavaArg>& args,
                             Want want);
// The object's toString().
JavaResult<std::string> ToText(void* object);
// Deletes a global reference, from any thread.
void DeleteGlobal(void* ref);

} // namespace Engine::JniCalls
