// Scene objects: a name, an active flag (self and in hierarchy), a layer number, a parent and an
// ordered list of children, the transform that places the object, and the components attached
// to it. Changes to the hierarchy (a child added, removed, moved among its siblings, activated or
// deactivated; the object moved under another parent) are told to the enabled components of the
// objects concerned, which is how layouts know to re-lay themselves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

class SceneObject final : public Object {
public:
    // Creates an active object with a plain transform under the parent, or as a root of the
    // active scene.
    static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
    // Creates an active object placed by the given transform (a richer form such as a UI
    // rectangle); a null transform, or one that already places an object, gives a plain one.
    static SceneObject* CreateWithTransform(std::shared_ptr<Transform> transform, const std::string& name,
                                            SceneObject* parent = nullptr);
    // The loaded scenes: the active one and the one kept across scene loads (or, while no player
    // loop runs, the scene of the objects made meanwhile).
    static std::vector<Scene*> LoadedScenes();
    // Finds an active object: by "/"-separated path from a root when the text holds "/", else by
    // name anywhere (depth first, scene order). Null when there is none.
    static SceneObject* Find(const std::string& nameOrPath);

    SceneObject(const std::string& name);
    ~SceneObject() override;

    // --- placement
    // The transform that places the object; there is always one.
    Transform* GetTransform() const { return transform_.get(); }
    // Places the object by another transform (a richer form of it), which takes over the local
    // position, rotation and scale. The previous transform reads as destroyed afterwards.
    // Ignored for a null transform or one that already places an object.
    void ReplaceTransform(std::shared_ptr<Transform> transform);

    // --- hierarchy
    // The parent, or null for a root object.
    SceneObject* Parent() const { return parent_; }
    // Moves the object under a new parent (null: a root of its scene), as the last child, keeping
    // either its local values or its world placement.
    void SetParent(SceneObject* parent, ParentPlacement placement = ParentPlacement::KeepLocal);
    // The number of children.
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // The child at an index (null when out of range).
    SceneObject* Child(int index) const;
    // The object's place among its siblings (roots count within their scene).
    int SiblingIndex() const;
    // Moves the object to a place among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    // Moves the object before its siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves the object after its siblings.
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of child names; null when there is none.
    SceneObject* FindChild(const std::string& path) const;
    // The path from the root: names joined by "/".
    std::string Path() const;
    // True when this object is the other one or lies below it.
    bool IsChildOf(const SceneObject* other) const;
    // The scene the object belongs to.
    Scene* OwnerScene() const { return scene_; }
    // Keeps the object (it must be a root) across scene loads.
    void KeepAcrossScenes();

    // --- activity and layer
    // The object's own active flag, whatever its ancestors' flags.
    bool IsActiveSelf() const { return activeSelf_; }
    // Active itself and all its ancestors.
    bool IsActiveInHierarchy() const;
    // Activates or deactivates the object (the life cycle of the subtree follows).
    void SetActiveSelf(bool active);
    // The engine layer number.
    int Layer() const { return layer_; }
    // Sets the engine layer number (children keep their own).
    void SetLayer(int layer) { layer_ = layer; }

    // --- components
    // Attaches a new component of type T, constructed from the arguments.
    template <class T, class... Args>
    T* AttachComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Attaches a component made elsewhere (by the type registry, for instance).
    Component* Attach(std::shared_ptr<Component> component);
    // The first component of type T, or null.
    template <class T>
    T* FindComponent() const
    {
        for (auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }
    // Every component of type T, in order.
    template <class T>
    std::vector<T*> FindComponents() const
    {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) found.push_back(typed);
        return found;
    }
    // The first component of type T on this object or below (depth first).
    template <class T>
    T* FindComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* own = FindComponent<T>()) return own;
        for (auto& child : children_)
            if (T* found = child->FindComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    // Every component of type T on this object and below (depth first).
    template <class T>
    std::vector<T*> FindComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // The first component of type T on this object or above it.
    template <class T>
    T* FindComponentInParents() const
    {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* found = o->FindComponent<T>()) return found;
        return nullptr;
    }
    // The first component whose full name or short name is the given text.
    Component* FindComponentByName(const std::string& typeName) const;
    // The components in attachment order.
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    // A number that changes whenever a component is attached or removed, for caches of what the
    // components are.
    unsigned ComponentsVersion() const { return componentsVersion_; }
    // The children in order.
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }

private:
    friend class ObjectLifetime;
    friend class Scene;
    friend class PlayerLoop;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* c : FindComponents<T>()) found.push_back(c);
        for (auto& child : children_) child->CollectInChildren<T>(found, includeInactive);
    }

    std::vector<std::shared_ptr<SceneObject>>& SiblingList() const;
    // Tells the enabled components of the parent that its children changed.
    static void TellChildrenChanged(SceneObject* parent);
    // Tells the enabled components of this object and everything below it that it has another
    // parent.
    void TellParentChanged();

    std::shared_ptr<Transform> transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    unsigned componentsVersion_ = 0;
    bool activeSelf_ = true;
    int layer_ = 0;
};

} // namespace Engine
