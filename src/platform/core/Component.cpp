// Components: enabling, routines and delayed calls, all handed to the running player loop.
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/LoopServices.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/SceneObject.h"

namespace Engine {

// Keeps a component's enabled flag and its table of named methods, and passes everything timed on
// to the current player loop, which is looked up anew on each call. Routines and delayed calls are
// handed over together with this component, which tells the loop whose they are. With no loop
// running, StartRoutine logs an error and returns an empty handle, while the other loop calls do
// nothing or answer false.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform* Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled)
{
    if (enabled == enabled_ || IsDestroyed()) return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object only the flag changes and no activation
    // follows here.
    if (!owner_ || !owner_->IsActiveInHierarchy()) return;
    if (enabled) ObjectLifetime::Activate(this);
    else ObjectLifetime::Deactivate(this);
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && !IsDestroyed() && owner_ && owner_->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(const std::string& name, Routine routine)
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    if (!loop) {
        Debug::LogError("Routine '" + name + "' couldn't be started: no player loop is running");
        return {};
    }
    return loop->StartRoutine(this, name, std::move(routine));
}

void Component::StopRoutine(const std::string& name)
{
    // The name limits the stop to routines started under it; StopAllRoutines passes null instead
    // to reach them all.
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->StopRoutines(this, &name);
}

void Component::StopAllRoutines()
{
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->StopRoutines(this, nullptr);
}

bool Component::IsRoutineRunning(const std::string& name) const
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return loop && loop->IsRoutineRunning(this, name);
}

void Component::RegisterMethod(const std::string& name, std::function<void()> method)
{
    methods_[name] = std::move(method);
}

void Component::Invoke(const std::string& methodName, float delaySeconds)
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    if (!loop || IsDestroyed()) return;
    // The name is not checked against the registered methods here; CallMethod answers false if it
    // is unknown when called.
    loop->ScheduleInvoke(this, methodName, delaySeconds);
}

void Component::CancelInvoke(const std::string& methodName)
{
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->CancelInvokes(this, &methodName);
}

void Component::CancelAllInvokes()
{
    if (Internal::LoopServices* loop = Internal::LoopServices::Current()) loop->CancelInvokes(this, nullptr);
}

bool Component::IsInvoking(const std::string& methodName) const
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return loop && loop->IsInvoking(this, methodName);
}

bool Component::CallMethod(const std::string& methodName)
{
    auto found = methods_.find(methodName);
    if (found == methods_.end()) return false;
    auto method = found->second; // the method may re-register itself while it runs
    ObjectLifetime::Guard(method);
    // True means only that the method was found, not how it ended.
    return true;
}

} // namespace Engine
