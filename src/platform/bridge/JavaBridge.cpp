// The Java bridge's entry points: start options, availability, classes and construction.
#include "platform/bridge/JavaBridge.h"

#include "platform/bridge/JniCalls.h"

#include <cstdlib>

namespace Engine {

// Passes requests on to the JNI layer and wraps the raw global references it returns in owning
// handles, so callers have nothing to free by hand. Failures come back as the layer's own error
// text.
bool JavaBridge::Configure(JavaBridgeOptions options) { return JniCalls::Configure(std::move(options)); }

JavaResult<void> JavaBridge::Start() { return JniCalls::Start(); }

// Asking can itself start the virtual machine, since this runs Start and looks at its outcome.
bool JavaBridge::IsAvailable() { return JniCalls::Start().Ok(); }

std::string JavaBridge::UnavailableDetail() { return JniCalls::UnavailableDetail(); }

JavaResult<JavaClass> JavaBridge::FindClass(const std::string& className)
{
    auto found = JniCalls::FindClass(className);
    if (!found) return JavaResult<JavaClass>::Failure(found.Error());
    // The new handle takes over the global reference; the name stays dotted, as the caller gave
    // it.
    return JavaResult<JavaClass>::Success(JavaClass(className, JavaObject::AdoptGlobalReference(found.Value())));
}

JavaResult<JavaObject> JavaBridge::Construct(const std::string& className)
{
    auto made = JniCalls::Construct(className);
    if (!made) return JavaResult<JavaObject>::Failure(made.Error());
    return JavaResult<JavaObject>::Success(JavaObject::AdoptGlobalReference(made.Value()));
}

std::vector<std::string> JavaBridge::DefaultJvmLibraryCandidates()
{
    std::vector<std::string> candidates;
    // An unset or empty JAVA_HOME adds nothing; "/opt/jdk" gives "/opt/jdk/lib/server/libjvm.so".
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef STAGEHAND_JVM_LIBRARY
    candidates.push_back(STAGEHAND_JVM_LIBRARY);
#endif
    candidates.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    candidates.push_back("libjvm.so");
    return candidates;
}

} // namespace Engine
