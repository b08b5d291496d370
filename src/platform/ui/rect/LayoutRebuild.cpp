// Finding layout roots and rebuilding them: inputs bottom-up, placement top-down, x then y.
#include "platform/ui/rect/LayoutRebuild.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

#include <exception>

namespace Engine::UI {
namespace {

// True when an enabled controller on the object sets its children (onlyChildren) or anything.
bool HasController(const UIRectangle* rect, bool onlyChildren)
{
    SceneObject* owner = rect->Owner();
    if (!owner || !owner->IsActiveInHierarchy()) return false;
    for (auto& component : owner->Components()) {
        auto* controller = dynamic_cast<ILayoutController*>(component.get());
        if (!controller || !component->IsActiveAndEnabled()) continue;
        if (!onlyChildren || controller->ControlScope() == LayoutScope::Children) return true;
    }
    return false;
}

bool PlacesChildren(const UIRectangle* rect) { return HasController(rect, true); }
bool HasAnyController(const UIRectangle* rect) { return HasController(rect, false); }

template <class F>
void Guarded(F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("unknown exception in a UI rebuild");
    }
}

void ComputeInputs(UIRectangle* rect, int axis)
{
    SceneObject* owner = rect->Owner();
    if (!owner || !owner->IsActiveInHierarchy()) return;
    // children first, but only below a controller: the same subtree that Place walks
    if (HasAnyController(rect)) {
        const auto& children = owner->Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            SceneObject* child = children[i].get();
            if (!child->IsActiveSelf()) continue;
            if (UIRectangle* childRect = UIRectangle::Of(child)) ComputeInputs(childRect, axis);
        }
    }
    const auto& components = owner->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (element && component->IsActiveAndEnabled()) Guarded([&] { element->ComputeLayoutInput(axis); });
    }
}

void Place(UIRectangle* rect, int axis)
{
    SceneObject* owner = rect->Owner();
    if (!owner || !owner->IsActiveInHierarchy()) return;
    const auto& components = owner->Components();
    bool any = false;
    // a fitter sizes the rectangle before a group places the children inside it
    for (LayoutScope scope : {LayoutScope::OwnRectangle, LayoutScope::Children}) {
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            auto* controller = dynamic_cast<ILayoutController*>(component);
            if (!controller || !component->IsActiveAndEnabled() || controller->ControlScope() != scope) continue;
            any = true;
            Guarded([&] { controller->SetLayout(axis); });
        }
    }
    // nothing here sets the children: any layout below is a root of its own
    if (!any) return;
    const auto& children = owner->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject* child = children[i].get();
        if (!child->IsActiveSelf()) continue;
        if (UIRectangle* childRect = UIRectangle::Of(child)) Place(childRect, axis);
    }
}

} // namespace

UIRectangle* LayoutRebuild::FindLayoutRoot(UIRectangle* rect)
{
    if (!rect || rect->IsDestroyed()) return nullptr;
    UIRectangle* root = rect;
    // a parent that places its children takes the child's layout into its own
    while (auto* parent = dynamic_cast<UIRectangle*>(root->Parent())) {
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
