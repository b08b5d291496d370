// Life-cycle steps of components and scene objects.
#include "platform/core/ObjectLifetime.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/LoopServices.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Engine {

// Moves components and scene objects through creation, enabling, disabling and destruction, with
// the callbacks run inside Guard so that a throw is logged and the step goes on. The flags
// created_ and enabledCalled_ pair the callbacks: OnCreate runs at most once, and OnDisable needs
// an earlier OnEnable. RefreshActivity and DestroyNow work on a snapshot of the subtree, because a
// callback may change the tree under them. What is destroyed goes to the running loop's Bury,
// which keeps raw pointers to it valid until the next frame begins.
void ObjectLifetime::Activate(Component* component)
{
    if (component->IsDestroyed()) return;
    if (!component->created_) {
        // Set before the callback, so that an OnCreate which leads back into Activate doesn't run
        // a second time.
        component->created_ = true;
        Guard([&] { component->OnCreate(); });
        // OnCreate may destroy its own component; going on would enable it after its OnDestroy.
        if (component->IsDestroyed()) return;
    }
    // A disabled component still gets OnCreate above; OnEnable waits until it is enabled and its
    // owner is active in the hierarchy.
    if (component->enabled_ && !component->enabledCalled_ && component->owner_ &&
        component->owner_->IsActiveInHierarchy()) {
        component->enabledCalled_ = true;
        Guard([&] { component->OnEnable(); });
        if (Internal::LoopServices* loop = Internal::LoopServices::Current(); loop && !component->IsDestroyed())
            loop->QueueFirstFrame(component);
    }
}

void ObjectLifetime::Deactivate(Component* component)
{
    if (component->enabledCalled_) {
        // Cleared first, so a nested call from OnDisable finds nothing left to do.
        component->enabledCalled_ = false;
        Guard([&] { component->OnDisable(); });
    }
}

namespace {
// The scene objects of a subtree, parents before children, kept alive while we walk them.
void CollectSubtree(SceneObject* root, std::vector<std::shared_ptr<SceneObject>>& out)
{
    // The root goes in before its children, so it is the front entry, which DestroyNow relies on.
    out.push_back(std::static_pointer_cast<SceneObject>(root->shared_from_this()));
    for (auto& child : root->Children()) CollectSubtree(child.get(), out);
}
} // namespace

// The caller passes the state from before its change; equal states mean that nothing below the
// root has to be told.
void ObjectLifetime::RefreshActivity(SceneObject* root, bool wasActive)
{
    bool nowActive = root->IsActiveInHierarchy();
    if (wasActive == nowActive) return;
    std::vector<std::shared_ptr<SceneObject>> subtree;
    CollectSubtree(root, subtree);
    for (auto& object : subtree) {
        if (object->IsDestroyed()) continue;
        std::vector<std::shared_ptr<Component>> components = object->Components();
        if (nowActive) {
            // An object that is switched off itself, or sits below one that is, stays inactive
            // although the root became active.
            if (!object->IsActiveInHierarchy()) continue;
            for (auto& c : components) Activate(c.get());
        } else {
            for (auto& c : components) {
                Deactivate(c.get());
                // Deactivate leaves routines alone, so they are stopped here when the whole object
                // goes inactive.
                c->StopAllRoutines();
            }
        }
    }
}

// With detach false the owner's list stays as it is: DestroyNow uses that when the owner goes too.
void ObjectLifetime::DestroyComponent(Component* component, bool detach)
{
    if (component->IsDestroyed()) return;
    // Erasing the component from its owner's list may drop the last other reference while it is
    // still used below.
    auto keep = component->shared_from_this();
    Deactivate(component);
    // Runs before destroyed_ is set, so references to the component still resolve inside its own
    // OnDestroy.
    if (component->created_) Guard([&] { component->OnDestroy(); });
    component->StopAllRoutines();
    component->CancelAllInvokes();
    component->destroyed_ = true;
    component->methods_.clear();
    if (detach && component->owner_) {
        auto& list = component->owner_->components_;
        std::erase_if(list, [&](const std::shared_ptr<Component>& c) { return c.get() == component; });
        ++component->owner_->componentsVersion_;
    }
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->Bury(keep);
}

void ObjectLifetime::Retire(std::shared_ptr<Object> object)
{
    if (!object) return;
    object->destroyed_ = true;
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->Bury(std::move(object));
}

void ObjectLifetime::DestroyNow(Object* object)
{
    if (!object || object->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("A transform cannot be destroyed on its own: destroy its scene object instead");
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponent(component, true);
        return;
    }
    auto* root = dynamic_cast<SceneObject*>(object);
    if (!root) {
        object->destroyed_ = true;
        return;
    }
    std::vector<std::shared_ptr<SceneObject>> subtree;
    CollectSubtree(root, subtree);
    // disable first, then destroy, so that no component sees a half-destroyed sibling on disable
    if (root->IsActiveInHierarchy())
        for (auto& o : subtree)
            for (auto& c : std::vector<std::shared_ptr<Component>>(o->Components())) Deactivate(c.get());
    for (auto& o : subtree) {
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->Components())) DestroyComponent(c.get(), false);
        // Set after the object's components are done, so their OnDestroy still finds a live owner;
        // its parents within the subtree are already marked by then.
        o->destroyed_ = true;
        o->transform_->destroyed_ = true;
    }
    // detach the root from its parent or scene
    std::shared_ptr<SceneObject> keep = subtree.front();
    // Read before parent_ is cleared, because the parent must still be told at the end.
    SceneObject* parent = root->parent_;
    auto& siblings = root->SiblingList();
    std::erase_if(siblings, [&](const std::shared_ptr<SceneObject>& s) { return s.get() == root; });
    root->parent_ = nullptr;
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->Bury(keep);
    SceneObject::TellChildrenChanged(parent);
}

} // namespace Engine
