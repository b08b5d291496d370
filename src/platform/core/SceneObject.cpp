// Scene objects: hierarchy, placement, activity, look-ups and attaching components.
#include "platform/core/SceneObject.h"

#include "platform/core/Debug.h"
#include "platform/core/LoopServices.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <sstream>

namespace Engine {

namespace {
// Objects made while no player loop runs live here.
Scene& DetachedScene()
{
    static Scene scene("(no loop)");
    return scene;
}

Scene& TargetScene()
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return loop ? loop->ActiveScene() : DetachedScene();
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    // Empty parts are dropped, so "/A//B/" gives A and B.
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The assignment comes in as a function pointer because scene_ is private: this free function
// cannot write it, but a captureless lambda written inside a SceneObject method can.
void SetSceneRecursive(SceneObject* object, Scene* scene, void (*assign)(SceneObject*, Scene*))
{
    assign(object, scene);
    for (auto& child : object->Children()) SetSceneRecursive(child.get(), scene, assign);
}

SceneObject* FindByName(const std::vector<std::shared_ptr<SceneObject>>& objects, const std::string& name)
{
    for (auto& object : objects) {
        // Skipping an inactive object skips its whole subtree, so an active child below an
        // inactive parent is not found.
        if (object->IsDestroyed() || !object->IsActiveSelf()) continue;
        if (object->Name() == name) return object.get();
        if (SceneObject* found = FindByName(object->Children(), name)) return found;
    }
    return nullptr;
}
} // namespace

SceneObject::SceneObject(const std::string& name) : transform_(std::make_shared<Engine::Transform>())
{
    SetName(name);
    transform_->owner_ = this;
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent)
{
    return CreateWithTransform(nullptr, name, parent);
}

SceneObject* SceneObject::CreateWithTransform(std::shared_ptr<Engine::Transform> transform, const std::string& name,
                                              SceneObject* parent)
{
    auto object = std::make_shared<SceneObject>(name);
    // The constructor has already made a plain transform, which stays in place when the given one
    // is null or already has an owner.
    if (transform && !transform->owner_) {
        transform->owner_ = object.get();
        object->transform_ = std::move(transform);
    }
    bool underParent = parent && !parent->IsDestroyed();
    if (underParent) {
        object->parent_ = parent;
        // A child joins its parent's scene rather than the active one, so an object created below
        // a kept object is in the kept scene too.
        object->scene_ = parent->scene_;
        parent->children_.push_back(object);
    } else {
        Scene& scene = TargetScene();
        object->scene_ = &scene;
        scene.roots_.push_back(object);
    }
    // a richer transform takes up its parent's shape
    object->transform_->ParentChanged(ParentPlacement::KeepLocal);
    // The parent hears of the child only after it is linked and its transform has reacted, so a
    // layout sees the finished child.
    if (underParent) TellChildrenChanged(parent);
    return object.get();
}

std::vector<Scene*> SceneObject::LoadedScenes()
{
    if (Internal::LoopServices* loop = Internal::LoopServices::Current())
        return {&loop->ActiveScene(), &loop->KeptScene()};
    return {&DetachedScene()};
}

void SceneObject::ReplaceTransform(std::shared_ptr<Engine::Transform> transform)
{
    if (!transform || transform->owner_ || IsDestroyed()) return;
    // The old transform is held here until its local values are copied and it has been retired.
    // TookOver comes last, when the new transform has its owner, its values and its place in the
    // object.
    std::shared_ptr<Engine::Transform> previous = std::move(transform_);
    transform->owner_ = this;
    transform->localPosition_ = previous->localPosition_;
    transform->localRotation_ = previous->localRotation_;
    transform->localScale_ = previous->localScale_;
    transform_ = std::move(transform);
    previous->owner_ = nullptr;
    ObjectLifetime::Retire(previous);
    transform_->MarkSubtreeStale();
    transform_->TookOver();
}

SceneObject* SceneObject::Find(const std::string& nameOrPath)
{
    std::vector<Scene*> scenes = LoadedScenes();
    if (nameOrPath.find('/') == std::string::npos) {
        for (Scene* scene : scenes)
            if (SceneObject* found = FindByName(scene->Roots(), nameOrPath)) return found;
        return nullptr;
    }
    std::vector<std::string> parts = SplitPath(nameOrPath);
    // A text made of slashes alone leaves no parts.
    if (parts.empty()) return nullptr;
    for (Scene* scene : scenes) {
        SceneObject* root = scene->FindRoot(parts.front());
        if (!root) continue;
        SceneObject* current = root;
        for (size_t i = 1; i < parts.size() && current; ++i) current = current->FindChild(parts[i]);
        // Activity is tested only on the object at the end of the path, which covers its ancestors
        // as well. An inactive match does not end the search: the next scene is tried.
        if (current && current->IsActiveInHierarchy()) return current;
    }
    return nullptr;
}

// The list is chosen from the current parent_ and scene_, so callers that change either get the
// old list before the change and the new one after it.
std::vector<std::shared_ptr<SceneObject>>& SceneObject::SiblingList() const
{
    if (parent_) return parent_->children_;
    return (scene_ ? *scene_ : DetachedScene()).roots_;
}

void SceneObject::SetParent(SceneObject* parent, ParentPlacement placement)
{
    if (parent == parent_ || IsDestroyed()) return;
    // IsChildOf also holds for the object itself, so this one test refuses both parent == this and
    // a cycle through a descendant.
    if (parent && (parent->IsDestroyed() || parent->IsChildOf(this))) {
        Debug::LogError("SetParent: an object cannot become a child of itself or of its own descendant");
        return;
    }
    bool wasActive = IsActiveInHierarchy();
    // The world placement has to be read while the old parent is still linked; afterwards the same
    // local values would give another placement.
    if (placement == ParentPlacement::KeepWorld)
        transform_->captured_ = {transform_->Position(), transform_->Rotation(), transform_->LossyScale()};
    // Keeps the object alive between leaving the old list and entering the new one.
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    SceneObject* oldParent = parent_;
    auto& oldList = SiblingList();
    std::erase_if(oldList, [&](const std::shared_ptr<SceneObject>& s) { return s.get() == this; });
    parent_ = parent;
    Scene* scene = parent ? parent->scene_ : (scene_ ? scene_ : &TargetScene());
    // parent_ has changed by now, so this is the new parent's list, or the scene's roots for a
    // null parent.
    SiblingList().push_back(self);
    SetSceneRecursive(this, scene, [](SceneObject* o, Scene* s) { o->scene_ = s; });
    transform_->MarkSubtreeStale();
    transform_->ParentChanged(placement);
    // Activity is refreshed with the state from before the move, and the callbacks follow once
    // links, scene and activity are settled, so they can query the hierarchy.
    ObjectLifetime::RefreshActivity(this, wasActive);
    if (oldParent) TellChildrenChanged(oldParent);
    if (parent) TellChildrenChanged(parent);
    TellParentChanged();
}

void SceneObject::TellChildrenChanged(SceneObject* parent)
{
    if (!parent || parent->IsDestroyed() || parent->components_.empty()) return;
    // Works on a copy because a callback may attach or remove components, which would invalidate
    // iteration over the live list; the shared pointers also keep each component alive meanwhile.
    std::vector<std::shared_ptr<Component>> components = parent->components_;
    for (auto& c : components)
        if (c->enabledCalled_ && !c->IsDestroyed()) ObjectLifetime::Guard([&] { c->OnChildrenChanged(); });
}

void SceneObject::TellParentChanged()
{
    if (IsDestroyed()) return;
    std::vector<std::shared_ptr<Component>> components = components_;
    for (auto& c : components)
        if (c->enabledCalled_ && !c->IsDestroyed()) ObjectLifetime::Guard([&] { c->OnParentChanged(); });
    std::vector<std::shared_ptr<SceneObject>> children = children_;
    // A callback may have moved a child elsewhere since the copy was made. Such a child is skipped
    // here, as its own SetParent call has told it already.
    for (auto& child : children)
        if (child->parent_ == this) child->TellParentChanged();
}

SceneObject* SceneObject::Child(int index) const
{
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int SceneObject::SiblingIndex() const
{
    auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index)
{
    auto& list = SiblingList();
    int current = SiblingIndex();
    // An object missing from its sibling list has index -1 and is left alone.
    if (current < 0) return;
    auto self = list[static_cast<size_t>(current)];
    list.erase(list.begin() + current);
    // The range is that of the list without the object. With A, B, C, moving A to 3 leaves two
    // entries, clamps to 2 and gives B, C, A; SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
    // Nothing is told when the place stays the same, and a root has no parent to tell.
    if (index != current) TellChildrenChanged(parent_);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

SceneObject* SceneObject::FindChild(const std::string& path) const
{
    // An empty path has no parts and gives the object itself. Inactive children match too, and
    // among children of equal name the first one that is not destroyed wins.
    const SceneObject* current = this;
    for (const std::string& part : SplitPath(path)) {
        const SceneObject* next = nullptr;
        for (auto& child : current->children_)
            if (!child->IsDestroyed() && child->Name() == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + Name() : Name(); }

bool SceneObject::IsChildOf(const SceneObject* other) const
{
    // The walk starts at the object itself, so an object counts as its own child.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

void SceneObject::KeepAcrossScenes()
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    if (!loop) return;
    if (parent_) {
        Debug::LogWarning("KeepAcrossScenes only works for root objects: " + Path());
        return;
    }
    Scene* kept = &loop->KeptScene();
    if (scene_ == kept) return;
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    // The old list has to be fetched before scene_ changes, since SiblingList finds a root's list
    // through scene_.
    auto& oldList = SiblingList();
    std::erase_if(oldList, [&](const std::shared_ptr<SceneObject>& s) { return s.get() == this; });
    kept->roots_.push_back(self);
    SetSceneRecursive(this, kept, [](SceneObject* o, Scene* s) { o->scene_ = s; });
}

bool SceneObject::IsActiveInHierarchy() const
{
    // One cleared flag on the way up is enough for false; the destroyed state is checked on this
    // object alone.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return !IsDestroyed();
}

void SceneObject::SetActiveSelf(bool active)
{
    if (active == activeSelf_ || IsDestroyed()) return;
    // Taken before the flag changes so that RefreshActivity gets the earlier state. Below an
    // inactive parent, the object is inactive in the hierarchy both before and after, whatever its
    // own flag.
    bool wasActive = IsActiveInHierarchy();
    activeSelf_ = active;
    ObjectLifetime::RefreshActivity(this, wasActive);
    TellChildrenChanged(parent_);
}

Component* SceneObject::Attach(std::shared_ptr<Component> component)
{
    if (!component || IsDestroyed()) return nullptr;
    Component* raw = component.get();
    // The owner is set and the component listed before activation, so code run by Activate can
    // already reach the object and find the component on it. On an inactive object Activate is not
    // called here.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (IsActiveInHierarchy()) ObjectLifetime::Activate(raw);
    return raw;
}

Component* SceneObject::FindComponentByName(const std::string& typeName) const
{
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        std::string full = c->FullName();
        auto dot = full.rfind('.');
        // The short name is what follows the last dot: "Game.UI.Button" matches as a whole or as
        // "Button", but not as "UI.Button".
        std::string shortName = dot == std::string::npos ? full : full.substr(dot + 1);
        if (full == typeName || shortName == typeName) return c.get();
    }
    return nullptr;
}

} // namespace Engine
