// Scenes: the root objects of one loaded scene. A scene is built by code: a builder registered
// under the scene's name creates its objects when the scene is loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene's name.
    const std::string& Name() const { return name_; }
    // The root objects in order.
    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }
    // A root object by name, or null.
    SceneObject* FindRoot(const std::string& name) const;

private:
    friend class SceneObject;
    friend class ObjectLifetime;
    friend class PlayerLoop;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

// Builds the objects of a scene while it loads.
using SceneBuilder = std::function<void(Scene& scene)>;

} // namespace Engine
