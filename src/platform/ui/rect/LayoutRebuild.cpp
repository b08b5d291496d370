// Finding layout roots and rebuilding them: inputs bottom-up, placement top-down, x then y.
#include "platform/ui/rect/LayoutRebuild.h"

#include "platform/core/Debug.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <exception>
#include <vector>

namespace Engine::UI {
namespace {

// Enabled, on an object already known to be active.
bool Enabled(const Component* component) { return component->IsEnabled() && !component->IsDestroyed(); }

// True when an enabled controller on the object sets its children (onlyChildren) or anything.
bool HasController(const UIRectangle* rect, bool onlyChildren)
{
    SceneObject* owner = rect->Owner();
    if (!owner || !owner->IsActiveInHierarchy()) return false;
    for (const auto& c : rect->Roles().controllers)
        if (Enabled(c.component) && (!onlyChildren || c.scope == LayoutScope::Children)) return true;
    return false;
}

bool PlacesChildren(const UIRectangle* rect) { return HasController(rect, true); }
bool HasAnyController(const UIRectangle* rect) { return HasController(rect, false); }

// Runs one rebuild step, logging what it throws, so that one faulty element stops no other.
template <class F>
void Guarded(F&& call)
{
    ObjectLifetime::Guard(std::forward<F>(call), "a UI rebuild");
}

bool AnyEnabledController(const LayoutRoles& roles)
{
    for (const auto& c : roles.controllers)
        if (Enabled(c.component)) return true;
    return false;
}

// The rectangle's object is active: its parent was, and it is active itself.
void ComputeInputs(UIRectangle* rect, int axis)
{
    const LayoutRoles& roles = rect->Roles();
    // children first, but only below a controller: the same subtree that Place walks
    if (AnyEnabledController(roles)) {
        const auto& children = rect->Owner()->Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            SceneObject* child = children[i].get();
            if (!child->IsActiveSelf() || child->IsDestroyed()) continue;
            if (UIRectangle* childRect = UIRectangle::Of(child)) ComputeInputs(childRect, axis);
        }
    }
    for (std::size_t i = 0; i < rect->Roles().elements.size(); ++i) {
        LayoutRoles::Element e = rect->Roles().elements[i];
        if (Enabled(e.component)) Guarded([&] { e.element->ComputeLayoutInput(axis); });
    }
}

void Place(UIRectangle* rect, int axis)
{
    const LayoutRoles& roles = rect->Roles();
    // nothing here sets the children: any layout below is a root of its own
    if (!AnyEnabledController(roles)) return;
    // a copy: a controller may add components, which looks the roles up again
    std::vector<LayoutRoles::Controller> controllers = roles.controllers;
    // a fitter sizes the rectangle before a group places the children inside it
    for (LayoutScope scope : {LayoutScope::OwnRectangle, LayoutScope::Children})
        for (const LayoutRoles::Controller& c : controllers)
            if (c.scope == scope && Enabled(c.component)) Guarded([&] { c.controller->SetLayout(axis); });
    const auto& children = rect->Owner()->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject* child = children[i].get();
        if (!child->IsActiveSelf() || child->IsDestroyed()) continue;
        if (UIRectangle* childRect = UIRectangle::Of(child)) Place(childRect, axis);
    }
}

} // namespace

UIRectangle* LayoutRebuild::FindLayoutRoot(UIRectangle* rect)
{
    if (!rect || rect->IsDestroyed()) return nullptr;
    UIRectangle* root = rect;
    // a parent that places its children takes the child's layout into its own
    while (UIRectangle* parent = UIRectangle::Of(root->Parent())) {
        if (!PlacesChildren(parent)) break;
        root = parent;
    }
    return root;
}

void LayoutRebuild::MarkForRebuild(UIRectangle* rect)
{
    UIRectangle* root = FindLayoutRoot(rect);
    if (!root || !HasAnyController(root)) return;
    RebuildRegistry::RequestLayoutRoot(root);
}

void LayoutRebuild::RebuildNow(UIRectangle* rect)
{
    if (!rect || rect->IsDestroyed() || !rect->Owner() || !rect->Owner()->IsActiveInHierarchy()) return;
    for (int axis = 0; axis < 2; ++axis) {
        ComputeInputs(rect, axis);
        Place(rect, axis);
    }
}

} // namespace Engine::UI
