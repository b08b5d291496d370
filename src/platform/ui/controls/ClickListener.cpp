// The click listener's list and call.
#include "platform/ui/controls/ClickListener.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", ClickListener);

ClickListener* ClickListener::Get(SceneObject* object)
{
    if (!object || object->IsDestroyed()) return nullptr;
    if (ClickListener* listener = object->FindComponent<ClickListener>()) return listener;
    // The new component starts without a callback, so clicks on the object do nothing until
    // SetOnClick is called.
    return object->AttachComponent<ClickListener>();
}

SceneObject* ClickListener::ClickedObject(const ClickArguments& list)
{
    if (list.empty()) return nullptr;
    // The pointer form of any_cast gives null instead of throwing when the first element holds
    // another type.
    const auto* clicked = std::any_cast<Ref<SceneObject>>(&list.front());
    return clicked ? clicked->Get() : nullptr;
}

void ClickListener::OnPointerClick(PointerEvent& e)
{
    if (!e.IsPrimary() || !onClick_) return;
    ClickArguments list;
    list.reserve(extra_.size() + 1);
    // Index 0 is what ClickedObject reads, so the owner goes in before the extra arguments.
    list.emplace_back(Ref<SceneObject>(Owner()));
    list.insert(list.end(), extra_.begin(), extra_.end());
    // the callback may replace itself; the one that was asked keeps running
    ClickCallback call = onClick_;
    call(list);
}

} // namespace Engine::UI
