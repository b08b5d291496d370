// A small cache of entries made from one template: parked entries wait under a parking parent
// (meant to be hidden; they are not deactivated) and are handed out again last parked first.
#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace ZK_UIFramework::UI {

class SpreadCache {
public:
    // Sets the template of new entries and the parent that parked ones wait under.
    void InitCache(Engine::SceneObject* templateGo, Engine::Transform* cacheParent);
    // The last parked entry still alive, or a new active copy of the template (null without one).
    Engine::SceneObject* SpawnGo();
    // Parks an entry: under the parking parent with its local values, at local position zero.
    void DespawnGo(Engine::SceneObject* gobj);
    // Forgets the parked entries and the parking parent (the entries themselves stay where they are).
    void Clear();

private:
    Engine::SceneObject* CreateNew();

    Engine::Ref<Engine::SceneObject> m_templateGo;
    Engine::Ref<Engine::Transform> m_cacheParent;
    std::vector<Engine::Ref<Engine::SceneObject>> m_cache;
};

} // namespace ZK_UIFramework::UI
