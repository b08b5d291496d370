// The per-type singleton component: a component type T deriving from SceneSingleton<T> has one
// reachable instance per process. Instance finds the one in the loaded scenes, or makes an object
// named after T that survives scene changes and puts a T on it; a destroyed instance counts as
// none, so the next read finds or makes one again. It does nothing else. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneQuery.h"

#include <string>

template <class T>
class SceneSingleton : public Engine::Component {
public:
    // The instance: the one stored while it lives; else one found in the loaded scenes (with
    // "More than 1!" logged and nothing made when there are several); else a new one.
    static T* Instance()
    {
        if (T* alive = instance.Get()) return alive;
        instance = Engine::FindFirstComponent<T>();
        if (Engine::FindAllComponents<T>().size() > 1) {
            Engine::Debug::LogError("More than 1!");
            return instance.Get();
        }
        if (!instance) {
            std::string fullName = T::TypeFullName();
            auto dot = fullName.rfind('.');
            Engine::SceneObject* object = Engine::SceneObject::Create(
                dot == std::string::npos ? fullName : fullName.substr(dot + 1));
            instance = object->AttachComponent<T>();
            object->KeepAcrossScenes();
        }
        return instance.Get();
    }

protected:
    SceneSingleton() = default;
    SceneSingleton(const SceneSingleton&) = default;

    // Forgets the instance; a derived type that adds its own steps keeps this one.
    void OnDestroy() override { instance.Reset(); }

private:
    static inline Engine::Ref<T> instance;
};
