// Components: the behaviour attached to a scene object, with the life cycle on creation, on
// enable, on the first frame, every frame, every frame after all updates, on disable and on
// destroy; their routines and their delayed calls by method name.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/ReferenceVisitor.h"
#include "platform/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    // The scene object this component is on.
    SceneObject* Owner() const { return owner_; }
    // The transform of the object this component is on (null before it is attached).
    Transform* GetTransform() const;
    // The component's own enabled flag.
    bool IsEnabled() const { return enabled_; }
    // Enables or disables the component (on enable / on disable follow when its object is active).
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The type's full name, dots between namespace parts.
    virtual const char* FullName() const = 0;
    // A copy with every setting; references are remapped afterwards by VisitReferences.
    virtual std::shared_ptr<Component> Clone() const = 0;
    // Lists every reference field, so that Instantiate can point them into the copied tree.
    virtual void VisitReferences(ReferenceVisitor& visitor) {}

    // Starts a routine under a name; it runs at once up to its first wait.
    RoutineHandle StartRoutine(const std::string& name, Routine routine);
    // Stops every running routine started under the name.
    void StopRoutine(const std::string& name);
    // Stops every routine of this component.
    void StopAllRoutines();
    // True while a routine started under the name runs.
    bool IsRoutineRunning(const std::string& name) const;

    // Registers a method that delayed calls can name.
    void RegisterMethod(const std::string& name, std::function<void()> method);
    // Calls the registered method after the given scaled seconds.
    void Invoke(const std::string& methodName, float delaySeconds);
    // Cancels the pending delayed calls of a method.
    void CancelInvoke(const std::string& methodName);
    // Cancels every pending delayed call of this component.
    void CancelAllInvokes();
    // True while a delayed call of the method is pending.
    bool IsInvoking(const std::string& methodName) const;
    // Runs a registered method now; false when there is none by that name.
    bool CallMethod(const std::string& methodName);

protected:
    Component() = default;
    // A copy takes the enabled flag and the name; never the owner, routines or methods.
    Component(const Component& other);

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdates() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A child of this object was added, removed, moved among its siblings, activated or
    // deactivated. Heard only while the component is enabled on an active object.
    virtual void OnChildrenChanged() {}
    // This object or one above it was moved under another parent. Heard only while the
    // component is enabled on an active object.
    virtual void OnParentChanged() {}

private:
    friend class ObjectLifetime;
    friend class SceneObject;
    friend class PlayerLoop;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate has run
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool started_ = false;       // OnFirstFrame has run
    bool startQueued_ = false;
    std::map<std::string, std::function<void()>> methods_;
};

// Declares a component class: its full name and its copy. Put it first in the class body.
#define ENGINE_COMPONENT(Class, FullNameText)                                                                          \
public:                                                                                                                \
    static const char* TypeFullName() { return FullNameText; }                                                         \
    const char* FullName() const override { return FullNameText; }                                                     \
    std::shared_ptr<::Engine::Component> Clone() const override { return std::make_shared<Class>(*this); }             \
                                                                                                                       \
private:

} // namespace Engine
