// Internal to the engine core: what components, objects, the lifetime functions, routines and the
// frame clock ask of the running player loop, and which loop runs. The lower files of the core
// reach the loop only through this, so that none of them includes PlayerLoop.h; PlayerLoop
// implements it privately, so that none of it is public API of the loop. A game module uses
// Component, Time and the lifetime functions instead.
//
// Main thread only, like the loop.
#pragma once

#include "platform/core/Routine.h"

#include <memory>
#include <string>

namespace Engine {

class Component;
class Object;
class Scene;

namespace Internal {

// The frame clock's state: the loop advances it, Time reads it and sets the time scale.
struct TimeState {
    float frameTime = 0.0f;
    float unscaledFrameTime = 0.0f;
    float timeScale = 1.0f;
    double timeSinceStartUp = 0.0;
    double unscaledTimeSinceStartUp = 0.0;
    double startReal = 0.0;
    double lastReal = 0.0;
    int frameCount = 0;
};

class LoopServices {
public:
    // The loop of this process (the most recently constructed live one), or null.
    static LoopServices* Current();

    // The frame clock's state.
    virtual TimeState& Times() = 0;
    // Real seconds since the loop started, read from the clock now.
    virtual double RealTimeSinceStartUp() const = 0;
    // The scene whose objects are being updated, and the holder of those kept across scenes.
    virtual Scene& ActiveScene() = 0;
    virtual Scene& KeptScene() = 0;

    // Starts a routine owned by a component; it runs at once up to its first wait.
    virtual RoutineHandle StartRoutine(Component* owner, const std::string& name, Routine routine) = 0;
    // Stops the owner's routines under the name (null: all of them).
    virtual void StopRoutines(const Component* owner, const std::string* name) = 0;
    // True while a routine of the owner under the name runs.
    virtual bool IsRoutineRunning(const Component* owner, const std::string& name) const = 0;
    // Schedules a delayed call of the owner's registered method after scaled seconds.
    virtual void ScheduleInvoke(Component* owner, const std::string& name, float delaySeconds) = 0;
    // Cancels the owner's pending delayed calls of the method (null: all of them).
    virtual void CancelInvokes(const Component* owner, const std::string* name) = 0;
    // True while a delayed call of the owner's method is pending.
    virtual bool IsInvoking(const Component* owner, const std::string& name) const = 0;
    // Queues a newly enabled component's first-frame call.
    virtual void QueueFirstFrame(Component* component) = 0;
    // Queues an object for destruction at the end of the frame.
    virtual void QueueDestroy(Object* object) = 0;
    // Keeps a destroyed object in memory until the next frame begins.
    virtual void Bury(std::shared_ptr<Object> object) = 0;

protected:
    LoopServices() = default;
    ~LoopServices() = default;
    LoopServices(const LoopServices&) = delete;
    LoopServices& operator=(const LoopServices&) = delete;

    // Makes the loop the current one.
    static void Register(LoopServices* loop);
    // Forgets the loop; true when no live loop is left.
    static bool Unregister(LoopServices* loop);
};

} // namespace Internal

} // namespace Engine
