// How an event reaches its receivers: the receivers of a kind on one object get it in component
// order, and an event sent upwards goes to the nearest object, from the one given towards the
// root, that has at least one receiver of its kind. Only components that are enabled on an
// active object count as receivers.
//
// A receiver may attach, remove or destroy components, or deactivate objects, while an event is
// delivered: the components are taken as they were when delivery began, and each is checked
// again just before its call. A receiver that throws is logged and the others still get the
// event. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <vector>

namespace Engine::UI::EventDelivery {

// The component as a receiver of the kind, when it is one and may get events now; else null.
template <class Receiver>
Receiver* AsReceiver(Component* component)
{
    if (!component || component->IsDestroyed() || !component->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<Receiver*>(component);
}

// True when the object has a receiver of the kind that may get events now.
template <class Receiver>
bool HasReceiver(const SceneObject* object)
{
    if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) return false;
    for (const auto& component : object->Components())
        if (AsReceiver<Receiver>(component.get())) return true;
    return false;
}

// The nearest object, from the given one towards the root, that has a receiver of the kind, or
// null.
template <class Receiver>
SceneObject* FindReceiverObject(SceneObject* from)
{
    for (SceneObject* object = from; object; object = object->Parent())
        if (HasReceiver<Receiver>(object)) return object;
    return nullptr;
}

// Calls `call(receiver)` on every receiver of the kind on the object, in component order;
// returns how many were called.
template <class Receiver, class Call>
int SendToObject(SceneObject* object, Call&& call)
{
    if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) return 0;
    std::vector<std::shared_ptr<Component>> components = object->Components();
    int called = 0;
    for (const auto& component : components) {
        if (component->Owner() != object) continue; // moved or removed by an earlier receiver
        Receiver* receiver = AsReceiver<Receiver>(component.get());
        if (!receiver) continue;
        ++called;
        ObjectLifetime::Guard([&] { call(*receiver); });
    }
    return called;
}

// Sends the event to the nearest object from the given one upwards that has a receiver of the
// kind; returns that object, or null when none had one.
template <class Receiver, class Call>
SceneObject* SendUpwards(SceneObject* from, Call&& call)
{
    SceneObject* target = FindReceiverObject<Receiver>(from);
    if (target) SendToObject<Receiver>(target, call);
    return target;
}

} // namespace Engine::UI::EventDelivery
