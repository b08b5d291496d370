// The running framework's fingerprint, compiled in from the generated header.
#include "platform/modules/FrameworkFingerprint.h"

#include "platform/modules/FrameworkFingerprintValue.h"

namespace Engine {

const std::string& FrameworkFingerprint()
{
    static const std::string fingerprint = STAGEHAND_FRAMEWORK_FINGERPRINT;
    return fingerprint;
}

} // namespace Engine
