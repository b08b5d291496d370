// The player loop: runs one frame at a time, in this order: clock tick (and the log lines that
// other threads wrote reach the log hooks); completed HTTP requests
// become visible; input (the event system reads its source and dispatches); first-frame calls; every-frame calls;
// delayed calls and routines that wait for time, the next frame or an operation; every-frame-after-updates calls;
// canvas rebuild; rendering; routines waiting for the end of the frame; deferred destroys.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/LoopServices.h"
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

class PlayerLoop : private Internal::LoopServices {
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
    Scene& ActiveScene() override { return *active_; }
    // Unloads the active scene (except what is kept across scenes) and builds a new one.
    void LoadScene(const std::string& name, const SceneBuilder& builder);
    // Loads a scene registered by name; false when none is.
    bool LoadScene(const std::string& name);
    // Registers a scene builder under a name (process-wide).
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    // The holder of the objects kept across scene loads.
    Scene& KeptScene() override { return *kept_; }

    // Registers a process-wide call at a stage of every frame; returns an id for RemoveFrameHook.
    static int AddFrameHook(FrameStage stage, std::function<void()> hook);
    // Removes a frame hook.
    static void RemoveFrameHook(int id);

    // The clock the loop reads.
    IClock& Clock() { return *clock_; }

private:
    // --- what the core's objects ask of the loop (see LoopServices.h; the scenes above too)
    Internal::TimeState& Times() override { return time_; }
    double RealTimeSinceStartUp() const override;
    RoutineHandle StartRoutine(Component* owner, const std::string& name, Routine routine) override;
    void StopRoutines(const Component* owner, const std::string* name) override;
    bool IsRoutineRunning(const Component* owner, const std::string& name) const override;
    void ScheduleInvoke(Component* owner, const std::string& name, float delaySeconds) override;
    void CancelInvokes(const Component* owner, const std::string* name) override;
    bool IsInvoking(const Component* owner, const std::string& name) const override;
    void QueueFirstFrame(Component* component) override;
    void QueueDestroy(Object* object) override;
    void Bury(std::shared_ptr<Object> object) override;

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
    Internal::TimeState time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<PendingInvoke> invokes_;
    std::vector<Ref<Component>> firstFrameQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Scene>> buriedScenes_; // unloaded scenes, freed with the graveyard
};

} // namespace Engine
