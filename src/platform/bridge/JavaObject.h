// Handles to Java objects and classes held by the bridge. A handle owns a global reference that
// Release() or the destructor gives back, on any thread; a released or failed handle reads as
// null and every call on it reports an error.
#pragma once

#include "platform/bridge/JavaArg.h"
#include "platform/bridge/JavaResult.h"

#include <string>
#include <vector>

namespace Engine {

class JavaObject {
public:
    JavaObject() = default;
    ~JavaObject();
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // True when the handle holds no object.
    bool IsNull() const { return ref_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }

    // Calls a public instance method whose result is not wanted.
    JavaResult<void> Call(const std::string& method, const std::vector<JavaArg>& args = {}) const;
    // Calls a public instance method that returns a boolean.
    JavaResult<bool> CallBool(const std::string& method, const std::vector<JavaArg>& args = {}) const;
    // The object's text as its toString() gives it (used to read strings that calls return).
    JavaResult<std::string> ToText() const;
    // Gives the reference back to the virtual machine; the handle reads null afterwards.
    void Release();

    // The raw global reference (a jobject), for code inside the bridge.
    void* RawReference() const { return ref_; }
    // Takes ownership of a global reference (a jobject), for code inside the bridge.
    static JavaObject AdoptGlobalReference(void* globalRef);

private:
    void* ref_ = nullptr;
};

class JavaClass {
public:
    JavaClass() = default;

    // True when the handle holds no class.
    bool IsNull() const { return object_.IsNull(); }
    explicit operator bool() const { return !IsNull(); }
    // The class's dotted name as it was asked for.
    const std::string& Name() const { return name_; }

    // Calls a public static method that returns an object (null when it returns null).
    JavaResult<JavaObject> CallStaticObject(const std::string& method, const std::vector<JavaArg>& args = {}) const;
    // Gives the class reference back to the virtual machine.
    void Release() { object_.Release(); }

    // Wraps a class reference, for code inside the bridge.
    JavaClass(std::string name, JavaObject object) : name_(std::move(name)), object_(std::move(object)) {}

private:
    std::string name_;
    JavaObject object_;
};

} // namespace Engine
