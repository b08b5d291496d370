// Scene look-ups by name: the cache, the bone search and the path up to a stop name.
#include "ui/widgets/ContainerUtil.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

Engine::SceneObject* ContainerUtil::getConainer(const std::string& name)
{
    auto found = _dic.find(name);
    // a destroyed object reads as null, like an entry stored without one: both are looked up again
    if (found == _dic.end() || !found->second) {
        Engine::SceneObject* object = Engine::SceneObject::Find(name);
        _dic[name] = object;
        return object;
    }
    return found->second.Get();
}

void ContainerUtil::clearAll() { _dic.clear(); }

Engine::Transform* ContainerUtil::findBoneTransform(Engine::Transform* parent, const std::string& bone)
{
    Engine::SceneObject* owner = parent ? parent->Owner() : nullptr;
    if (!owner) return nullptr;
    if (Engine::SceneObject* direct = owner->FindChild(bone)) return direct->GetTransform();
    for (const auto& child : owner->Children()) {
        if (child->IsDestroyed()) continue;
        if (Engine::Transform* below = findBoneTransform(child->GetTransform(), bone)) return below;
    }
    return nullptr;
}

std::string ContainerUtil::genName(Engine::SceneObject* go, const std::string& stopName)
{
    if (!go) return {};
    std::string path = go->Name();
    for (Engine::SceneObject* up = go->Parent(); up && up->Name() != stopName; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}
