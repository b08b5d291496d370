// Look-ups across the loaded scenes: the first component of a type and all of them, on objects
// active in the hierarchy (or on every object when asked). Main thread only.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <vector>

namespace Engine {

// The first component of type T in the loaded scenes (active scene first, roots in order, depth
// first), or null when there is none.
template <class T>
T* FindFirstComponent(bool includeInactive = false)
{
    for (Scene* scene : SceneObject::LoadedScenes())
        for (auto& root : scene->Roots()) {
            if (root->IsDestroyed()) continue;
            if (T* found = root->FindComponentInChildren<T>(includeInactive)) return found;
        }
    return nullptr;
}

// Every component of type T in the loaded scenes, in the order FindFirstComponent walks them.
template <class T>
std::vector<T*> FindAllComponents(bool includeInactive = false)
{
    std::vector<T*> found;
    for (Scene* scene : SceneObject::LoadedScenes())
        for (auto& root : scene->Roots()) {
            if (root->IsDestroyed()) continue;
            for (T* component : root->FindComponentsInChildren<T>(includeInactive)) found.push_back(component);
        }
    return found;
}

} // namespace Engine
