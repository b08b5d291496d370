// Inside the bridge: the process's Java virtual machine and the JNI environment of the calling
// thread. Only the bridge's own sources include this (it needs jni.h).
#pragma once

#include "platform/bridge/JavaBridge.h"

#include <jni.h>

#include <string>

namespace Engine::JniRuntime {

// Stores the start options; false once the virtual machine runs.
bool Configure(JavaBridgeOptions options);
// Starts the virtual machine, or joins the one the process has; remembers a failure.
JavaResult<void> Start();
// What was tried when no virtual machine could be had.
std::string UnavailableDetail();
// The calling thread's environment, attaching the thread (until it ends) when needed; null and
// an error when there is no virtual machine.
JNIEnv* Env(std::string& error);
// Runs `work` with an environment without leaving the thread attached: a thread that is not
// attached is attached only for the call. For releasing handles from any thread, also while the
// process ends and the thread's own attachment is already gone. Nothing runs without a VM.
void WithTemporaryEnv(void (*work)(JNIEnv*, void*), void* context);

} // namespace Engine::JniRuntime
