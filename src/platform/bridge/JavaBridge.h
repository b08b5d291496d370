// The Java bridge: a Java virtual machine embedded through the invocation interface (or the one
// the process already runs), reached over JNI. libjvm is opened at run time, so the engine loads
// and runs where no Java is installed; there every operation reports kNoJavaBridge.
#pragma once

#include "platform/bridge/JavaObject.h"
#include "platform/bridge/JavaResult.h"

#include <string>
#include <vector>

namespace Engine {

// How the virtual machine is started the first time the bridge is used.
struct JavaBridgeOptions {
    // Folders and jars the virtual machine loads classes from ("" keeps its default).
    std::string classPath;
    // Paths of libjvm tried in order; empty means DefaultJvmLibraryCandidates().
    std::vector<std::string> jvmLibraryCandidates;
    // Further options handed to the virtual machine ("-Xmx64m", "-Dkey=value").
    std::vector<std::string> vmOptions;
};

class JavaBridge {
public:
    // Sets the start options; false (and nothing changes) once the virtual machine is running.
    static bool Configure(JavaBridgeOptions options);
    // Starts the virtual machine on first use, or joins one the process already has.
    static JavaResult<void> Start();
    // True when a virtual machine is running or could be started.
    static bool IsAvailable();
    // What was tried when no virtual machine could be had ("" otherwise).
    static std::string UnavailableDetail();

    // The class of that dotted name ("com.example.Sdk").
    static JavaResult<JavaClass> FindClass(const std::string& className);
    // A new object of that class made by its public constructor without arguments.
    static JavaResult<JavaObject> Construct(const std::string& className);

    // Where libjvm is looked for when no candidates are configured: $JAVA_HOME, the JDK the
    // build found, the distribution's OpenJDK 17, then the loader's own search path.
    static std::vector<std::string> DefaultJvmLibraryCandidates();
};

} // namespace Engine
