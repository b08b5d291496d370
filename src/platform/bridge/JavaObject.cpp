// Handles to Java objects and classes: calls go through the bridge's JNI layer.
#include "platform/bridge/JavaObject.h"

#include "platform/bridge/JniCalls.h"

#include <utility>

namespace Engine {

// Owns one global reference per handle and sends calls with it to the JNI layer, which checks for
// null. Moving takes the pointer out of the source, so one reference is not deleted twice.
// References in call results are adopted into new handles.
JavaObject::~JavaObject() { JniCalls::DeleteGlobal(ref_); }

JavaObject::JavaObject(JavaObject&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept
{
    // Without this test a self-move would release the object and leave the handle null.
    if (this != &other) {
        Release();
        ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
}

JavaObject JavaObject::AdoptGlobalReference(void* globalRef)
{
    JavaObject object;
    object.ref_ = globalRef;
    return object;
}

JavaResult<void> JavaObject::Call(const std::string& method, const std::vector<JavaArg>& args) const
{
    auto outcome = JniCalls::Call(ref_, false, method, args, JniCalls::Want::Nothing);
    return outcome ? JavaResult<void>::Success() : JavaResult<void>::Failure(outcome.Error());
}

JavaResult<bool> JavaObject::CallBool(const std::string& method, const std::vector<JavaArg>& args) const
{
    auto outcome = JniCalls::Call(ref_, false, method, args, JniCalls::Want::Bool);
    return outcome ? JavaResult<bool>::Success(outcome.Value().boolean) : JavaResult<bool>::Failure(outcome.Error());
}

JavaResult<std::string> JavaObject::ToText() const { return JniCalls::ToText(ref_); }

// The field is nulled as the reference is handed over, so a second Release or the destructor
// passes null, which DeleteGlobal ignores.
void JavaObject::Release() { JniCalls::DeleteGlobal(std::exchange(ref_, nullptr)); }

JavaResult<JavaObject> JavaClass::CallStaticObject(const std::string& method, const std::vector<JavaArg>& args) const
{
    auto outcome = JniCalls::Call(object_.RawReference(), true, method, args, JniCalls::Want::Object);
    if (!outcome) return JavaResult<JavaObject>::Failure(outcome.Error());
    // A Java null comes back as a success holding a null handle, so Ok() alone does not promise an
    // object.
    return JavaResult<JavaObject>::Success(JavaObject::AdoptGlobalReference(outcome.Value().object));
}

} // namespace Engine
