// Scenes and their root objects.
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace Engine {

Scene::~Scene() = default;

SceneObject* Scene::FindRoot(const std::string& name) const
{
    for (auto& root : roots_)
        if (!root->IsDestroyed() && root->Name() == name) return root.get();
    return nullptr;
}

} // namespace Engine
