// Scene look-ups by name for effects and scripts: a cache of scene objects found by name or path,
// the search for a bone (a child by name or relative path anywhere below an object), and the
// path of an object up to a stop name. Main thread only.
#pragma once

#include "platform/core/Object.h"

#include <map>
#include <string>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

class ContainerUtil {
public:
    ContainerUtil() = delete;

    // The cached object for the name; when there is none yet, or it was destroyed, the active
    // object found by name (or "/"-separated path) in the loaded scenes, stored even when none
    // is found. Null when there is none.
    static Engine::SceneObject* getConainer(const std::string& name);
    // Forgets every cached object.
    static void clearAll();
    // The child of parent at the name or relative path bone; else the first hit of the same
    // search below each child in order, depth first (a parent's own match before its children's).
    // Null when nothing matches or there is no parent.
    static Engine::Transform* findBoneTransform(Engine::Transform* parent, const std::string& bone);
    // The path of go: its name, preceded by each ancestor's name and "/", up to (not including)
    // the first ancestor named stopName, or up to the root. Empty for no object.
    static std::string genName(Engine::SceneObject* go, const std::string& stopName);

private:
    static inline std::map<std::string, Engine::Ref<Engine::SceneObject>> _dic;
};
