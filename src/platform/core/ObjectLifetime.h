// The engine core's private life-cycle steps: creating, enabling, disabling and destroying
// components and subtrees, with every callback guarded so that a throwing component is logged
// and the frame goes on.
#pragma once

#include "platform/core/Debug.h"

#include <exception>
#include <memory>

namespace Engine {

class Component;
class Object;
class SceneObject;

class ObjectLifetime {
public:
    // Runs on creation / on enable for a component that has just become live.
    static void Activate(Component* component);
    // Runs on disable for a component that stops being live.
    static void Deactivate(Component* component);
    // Brings a subtree's components in step after its active-in-hierarchy state changed.
    static void RefreshActivity(SceneObject* root, bool wasActive);
    // Destroys an object (scene object with its subtree, or component) at once.
    static void DestroyNow(Object* object);
    // Marks an object that left the scene graph on its own (a replaced transform) as destroyed,
    // keeping it in memory until the next frame like every destroyed object.
    static void Retire(std::shared_ptr<Object> object);
    // Deep-copies a tree; see Engine::Instantiate.
    static SceneObject* Instantiate(const SceneObject* original, SceneObject* parent);
    // Calls a life-cycle method, logging what it throws; `where` names the caller in the line
    // for an exception of no standard type ("unknown exception in <where>").
    template <class F>
    static void Guard(F&& call, const char* where = "a component")
    {
        try {
            call();
        } catch (const std::exception& error) {
            Debug::LogException(error);
        } catch (...) {
            Debug::LogError(std::string("unknown exception in ") + where);
        }
    }

private:
    static void DestroyComponent(Component* component, bool detach);
};

} // namespace Engine
