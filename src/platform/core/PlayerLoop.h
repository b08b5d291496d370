// The player loop: runs one frame at a time, in this order: clock tick (and the log lines that
// other threads wrote reach the log hooks); completed HTTP requests
// become visible; input (the event system reads its source and dispatches); first-frame calls; every-frame calls; delayed calls and routines that wait for
// time, the next frame or an operation; every-frame-after-updates calls; canvas rebuild;
// rendering; routines waiting for the end of the frame; deferred destroys.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Object;
class SceneObject;

// Places in the frame where engine services (the HTTP client, the UI system, a renderer) hook in.
enum class FrameStage { RequestsComplete, Input, CanvasRebuild, Render };

class PlayerLoop {
public:
    // A loop over the clock; it becomes the current loop and starts with an empty scene.
    explicit PlayerLoop(std::shared_ptr<IClock> clock);
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    // The loop of this process (the most recently constructed live one), or null.
    static PlayerLoop* Current();

    // Runs one frame.
    void RunFrame();
    // Advances a manual clock by the seconds, then runs one frame (for tests).
    void StepFrame(double seconds);
    // Runs frames with a manual clock until the predicate holds or the frame budget is spent;
    // true when the predicate held.
    bool StepUntil(const std::function<bool()>& done, double frameSeconds = 1.0 / 60, int maxFrames = 100000);

    // The scene whose objects are being updated.
    Scene& ActiveScene() { return *active_; }
    // Unloads the active scene (except what is kept across scenes) and builds a new one.
    void LoadScene(const std::string& name, const SceneBuilder& builder);
    // Loads a scene registered by name; false when none is.
    bool LoadScene(const std::string& name);
    // Registers a scene builder under a name (process-wide).
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    // The holder of the objects kept across scene loads.
    Scene& KeptScene() { return *kept_; }

    // Registers a process-wide call at a stage of every frame; returns an id for RemoveFrameHook.
    static int AddFrameHook(FrameStage stage, std::function<void()> hook);
    // Removes a frame hook.
    static void RemoveFrameHook(int id);

    // The clock the loop reads.
    IClock& Clock() { return *clock_; }

    // --- used by Time, components and the lifetime functions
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
    // The frame clock's state (Time reads and sets it).
    TimeState& Times() { return time_; }
    // Real seconds since the loop started, read from the clock now.
    double RealTimeSinceStartUp() const;

    // Starts a routine owned by a component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Component* owner, const std::string& name, Routine routine);
    // Stops the owner's routines under the name (null: all of them).
    void StopRoutines(const Component* owner, const std::string* name);
    // True while a routine of the owner under the name runs.
    bool IsRoutineRunning(const Component* owner, const std::string& name) const;
    // Schedules a delayed call of the owner's registered method after scaled seconds.
    void ScheduleInvoke(Component* owner, const std::string& name, float delaySeconds);
    // Cancels the owner's pending delayed calls of the method (null: all of them).
    void CancelInvokes(const Component* owner, const std::string* name);
    // True while a delayed call of the owner's method is pending.
    bool IsInvoking(const Component* owner, const std::string& name) const;
    // Queues a newly enabled component's first-frame call.
    void QueueFirstFrame(Component* component);
    // Queues an object for destruction at the end of the frame.
    void QueueDestroy(Object* object);
    // Keeps a destroyed object in memory until the next frame begins.
    void Bury(std::shared_ptr<Object> object);

private:
    struct PendingInvoke {
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::string name;
        double due = 0.0;
    };
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void RunFirstFrames();
    void RunEveryFrame(bool afterUpdates);
    void RunHooks(FrameStage stage);
    void RunDeferredDestroys();
    std::vector<Component*> LiveComponents() const;
    void UnloadScene(Scene& scene);

    std::shared_ptr<IClock> clock_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    TimeState time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<PendingInvoke> invokes_;
    std::vector<Ref<Component>> firstFrameQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Scene>> buriedScenes_; // unloaded scenes, freed with the graveyard
};

} // namespace Engine
