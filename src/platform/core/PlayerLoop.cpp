// The player loop: one frame in a fixed order, the routine scheduler, delayed calls, first-frame
// calls, deferred destroys and the scenes.
#include "platform/core/PlayerLoop.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/RoutineState.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace Engine {

namespace {

// Drives the engine one frame at a time: RunFrame advances the clock, then runs hooks, first-frame
// calls, updates, delayed calls, routines and queued destroys in a fixed order. Callbacks may add
// to the same queues that are being worked off, so each pass takes its entries out or copies them
// first, and new entries wait for a later pass. Hooks and registered scenes live in process-wide
// tables, while time, scenes, routines and delayed calls belong to one loop. Destroyed objects
// rest in graveyard_ until the next RunFrame, so that raw pointers collected during a frame stay
// valid.
struct FrameHook {
    FrameStage stage;
    // Shared, so RunHooks can still call a function whose entry was removed after it was
    // collected.
    std::shared_ptr<std::function<void()>> call;
};

struct HookTable {
    std::mutex lock;
    // Ordered by id, so the hooks of one stage run in the order they were added.
    std::map<int, FrameHook> hooks;
    int nextId = 1;
};

HookTable& Hooks()
{
    static HookTable table;
    return table;
}

std::map<std::string, SceneBuilder>& SceneCatalog()
{
    static std::map<std::string, SceneBuilder> catalog;
    return catalog;
}

// Lists parents before children and leaves out the whole subtree of an object that is switched
// off. Disabled components are included, so callers check IsActiveAndEnabled themselves.
void CollectLive(const std::vector<std::shared_ptr<SceneObject>>& objects, std::vector<Component*>& out)
{
    for (auto& object : objects) {
        if (object->IsDestroyed() || !object->IsActiveSelf()) continue;
        for (auto& c : object->Components())
            if (!c->IsDestroyed()) out.push_back(c.get());
        CollectLive(object->Children(), out);
    }
}

} // namespace

PlayerLoop::PlayerLoop(std::shared_ptr<IClock> clock)
    : clock_(std::move(clock)), active_(std::make_unique<Scene>("")), kept_(std::make_unique<Scene>("KeptAcrossScenes"))
{
    time_.startReal = clock_->Now();
    // Starting both times at the same reading makes the first frame's length the time since
    // construction.
    time_.lastReal = time_.startReal;
    Register(this);
    Debug::SetMainThread(std::this_thread::get_id());
}

PlayerLoop::~PlayerLoop()
{
    // The scenes go while the loop is still registered, so that OnDestroy callbacks can still
    // reach a loop and Bury has somewhere to put the objects.
    UnloadScene(*active_);
    UnloadScene(*kept_);
    invokes_.clear();
    for (auto& state : routines_) state->stopped = true;
    routines_.clear();
    graveyard_.clear();
    // While another loop lives, the main thread stays set and only the waiting lines are
    // delivered.
    if (Unregister(this)) Debug::ClearMainThread();
    else Debug::DeliverPending();
}

// The cast is unchecked and holds as long as PlayerLoop is the only class that registers itself.
PlayerLoop* PlayerLoop::Current() { return static_cast<PlayerLoop*>(LoopServices::Current()); }

// Reads the clock anew, so it moves on within a frame, unlike the totals in time_.
double PlayerLoop::RealTimeSinceStartUp() const { return clock_->Now() - time_.startReal; }

void PlayerLoop::RunFrame()
{
    // Frees what the previous frame destroyed, before anything in this frame can collect pointers.
    graveyard_.clear();
    buriedScenes_.clear();

    double now = clock_->Now();
    double unscaled = now - time_.lastReal;
    time_.lastReal = now;
    time_.unscaledFrameTime = static_cast<float>(unscaled);
    // With 0.02 real seconds and a time scale of 0.5, frameTime is 0.01 and unscaledFrameTime
    // 0.02. The totals below add the double values, so they don't gather the float rounding.
    time_.frameTime = static_cast<float>(unscaled * time_.timeScale);
    time_.unscaledTimeSinceStartUp += unscaled;
    time_.timeSinceStartUp += unscaled * time_.timeScale;
    ++time_.frameCount;

    Debug::DeliverPending();

    RunHooks(FrameStage::RequestsComplete);
    RunHooks(FrameStage::Input);
    RunFirstFrames();
    RunEveryFrame(false);
    RunInvokes();
    RunRoutines(false);
    RunEveryFrame(true);
    RunHooks(FrameStage::CanvasRebuild);
    RunHooks(FrameStage::Render);
    // Comes after rendering but before the destroys, so routines waiting for the end of the frame
    // still find objects queued for destruction in it.
    RunRoutines(true);
    RunDeferredDestroys();
}

void PlayerLoop::StepFrame(double seconds)
{
    // Other clocks can't be moved by hand: with them seconds has no effect and the frame takes the
    // time that really passed.
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(seconds);
    RunFrame();
}

// The condition is tested before each frame and once after the last, so one that already holds
// runs no frame, and maxFrames 3 means at most three frames and four tests.
bool PlayerLoop::StepUntil(const std::function<bool()>& done, double frameSeconds, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrame(frameSeconds);
    }
    return done();
}

// --- scenes

void PlayerLoop::UnloadScene(Scene& scene)
{
    // A copy, because DestroyNow takes each root out of the list it sits in.
    std::vector<std::shared_ptr<SceneObject>> roots = scene.roots_;
    for (auto& root : roots) ObjectLifetime::DestroyNow(root.get());
    scene.roots_.clear();
}

void PlayerLoop::LoadScene(const std::string& name, const SceneBuilder& builder)
{
    UnloadScene(*active_);
    auto next = std::make_unique<Scene>(name);
    // After the swap next holds the old scene, and the builder below already sees the new one as
    // active.
    std::swap(active_, next);
    // the old scene and its objects stay buried until the next frame: a load from inside an
    // update must not free what the rest of this frame still walks over
    buriedScenes_.push_back(std::move(next));
    if (builder) builder(*active_);
}

bool PlayerLoop::LoadScene(const std::string& name)
{
    auto found = SceneCatalog().find(name);
    if (found == SceneCatalog().end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: no scene is registered under that name");
        return false;
    }
    // Copied, so a builder that registers its own name again doesn't replace the function it is
    // running in.
    SceneBuilder builder = found->second;
    LoadScene(name, builder);
    return true;
}

void PlayerLoop::RegisterScene(const std::string& name, SceneBuilder builder)
{
    SceneCatalog()[name] = std::move(builder);
}

// --- frame hooks

int PlayerLoop::AddFrameHook(FrameStage stage, std::function<void()> hook)
{
    HookTable& table = Hooks();
    std::lock_guard<std::mutex> guard(table.lock);
    int id = table.nextId++;
    table.hooks[id] = FrameHook{stage, std::make_shared<std::function<void()>>(std::move(hook))};
    return id;
}

void PlayerLoop::RemoveFrameHook(int id)
{
    HookTable& table = Hooks();
    std::lock_guard<std::mutex> guard(table.lock);
    table.hooks.erase(id);
}

void PlayerLoop::RunHooks(FrameStage stage)
{
    // The calls are collected under the lock and made after its release, so a hook can add or
    // remove hooks without a deadlock. One added now first runs when its stage comes round again.
    std::vector<std::shared_ptr<std::function<void()>>> calls;
    {
        HookTable& table = Hooks();
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto& [id, hook] : table.hooks)
            if (hook.stage == stage) calls.push_back(hook.call);
    }
    for (auto& call : calls) ObjectLifetime::Guard(*call);
}

// --- components

std::vector<Component*> PlayerLoop::LiveComponents() const
{
    std::vector<Component*> live;
    CollectLive(active_->Roots(), live);
    CollectLive(kept_->Roots(), live);
    return live;
}

void PlayerLoop::QueueFirstFrame(Component* component)
{
    // Keeps the call to once per component, even when it is disabled and enabled again before the
    // queue runs.
    if (component->started_ || component->startQueued_) return;
    component->startQueued_ = true;
    firstFrameQueue_.emplace_back(component);
}

void PlayerLoop::RunFirstFrames()
{
    std::vector<Ref<Component>> queue;
    // Components enabled by an OnFirstFrame land in the emptied queue and get their call in the
    // next frame.
    queue.swap(firstFrameQueue_);
    for (auto& ref : queue) {
        Component* component = ref.Get();
        if (!component) continue;
        // Cleared even if the component is skipped below: one that is inactive now loses its place
        // and is queued again when it is next enabled.
        component->startQueued_ = false;
        if (component->started_ || !component->IsActiveAndEnabled()) continue;
        component->started_ = true;
        ObjectLifetime::Guard([&] { component->OnFirstFrame(); });
    }
}

void PlayerLoop::RunEveryFrame(bool afterUpdates)
{
    // destroyed objects stay in memory until the next frame, so the raw pointers stay valid
    for (Component* component : LiveComponents()) {
        // Checked at the component's turn, so one disabled by an earlier update in this pass is
        // skipped, and none is updated before its OnFirstFrame.
        if (!component->started_ || !component->IsActiveAndEnabled()) continue;
        if (afterUpdates) ObjectLifetime::Guard([&] { component->OnAfterUpdates(); });
        else ObjectLifetime::Guard([&] { component->OnUpdate(); });
    }
}

// --- destroys

void PlayerLoop::QueueDestroy(Object* object) { destroyQueue_.emplace_back(object); }

void PlayerLoop::RunDeferredDestroys()
{
    std::vector<Ref<Object>> queue;
    // A destroy queued by an OnDestroy in this pass waits for the end of the next frame.
    queue.swap(destroyQueue_);
    for (auto& ref : queue)
        if (Object* object = ref.Get()) ObjectLifetime::DestroyNow(object);
}

void PlayerLoop::Bury(std::shared_ptr<Object> object) { graveyard_.push_back(std::move(object)); }

// --- routines

RoutineHandle PlayerLoop::StartRoutine(Component* owner, const std::string& name, Routine routine)
{
    if (!routine) return {};
    if (!owner || owner->IsDestroyed() || !owner->Owner() || !owner->Owner()->IsActiveInHierarchy()) {
        Debug::LogError("Routine '" + name + "' couldn't be started because the scene object '" +
                        (owner && owner->Owner() ? owner->Owner()->Name() : std::string()) + "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = Ref<Component>(owner);
    // Only compared, not dereferenced, so the routine can still be matched to its owner once the
    // reference reads as null.
    state->ownerKey = owner;
    state->name = name;
    // Listed before its first step, so the routine can be found and stopped by code that this step
    // calls.
    routines_.push_back(state);
    ResumeRoutine(state);
    return RoutineHandle(state);
}

void PlayerLoop::ResumeRoutine(const std::shared_ptr<RoutineState>& state)
{
    if (state->Finished() || !state->handle) return;
    // The owner was destroyed: the routine ends here without running any further.
    if (!state->owner) {
        state->stopped = true;
        state->Release();
        return;
    }
    // Tells Release to hold back while the body is on the stack; a routine that stops itself is
    // released at the end of this method.
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done()) {
        state->done = true;
        // An exception that left the body was stored in the promise; it is thrown again here just
        // to log it by type, and the routine counts as done.
        if (auto error = state->handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("unknown exception in routine " + state->name);
            }
        }
    }
    if (state->Finished()) state->Release();
}

void PlayerLoop::StopRoutines(const Component* owner, const std::string* name)
{
    for (auto& state : routines_) {
        if (state->ownerKey != owner || state->Finished()) continue;
        if (name && state->name != *name) continue;
        // The entry stays in the list, marked as stopped, until RunRoutines sweeps it out.
        state->stopped = true;
        state->Release(); // deferred by Release itself while the routine runs
    }
}

bool PlayerLoop::IsRoutineRunning(const Component* owner, const std::string& name) const
{
    for (auto& state : routines_)
        if (state->ownerKey == owner && state->name == name && !state->Finished()) return true;
    return false;
}

void PlayerLoop::RunRoutines(bool endOfFrame)
{
    // A resumed routine may start others, which would grow routines_ during the walk. New ones
    // have already run to their first wait and are looked at in the next pass.
    std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
    for (auto& state : snapshot) {
        if (state->Finished() || !state->handle) continue;
        const WaitCondition& wait = state->handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            ready = wait.kind == WaitKind::EndOfFrame;
        } else {
            switch (wait.kind) {
            // With until at 2.5 and frames at 2.4 and 2.6 scaled seconds, the routine goes on in
            // the second. At a time scale of 0 the total stands still and so does the wait.
            case WaitKind::ScaledSeconds: ready = time_.timeSinceStartUp >= wait.until; break;
            case WaitKind::RealSeconds: ready = RealTimeSinceStartUp() >= wait.until; break;
            // A wait recorded in frame 7 is ready from frame 8 on; the strict comparison keeps it
            // from ending in the frame that began it.
            case WaitKind::NextFrame: ready = time_.frameCount > wait.frame; break;
            case WaitKind::Operation:
                // Without an operation this acts like a wait for the next frame.
                ready = wait.operation ? wait.operation->IsDone() : time_.frameCount > wait.frame;
                break;
            case WaitKind::Routine: {
                auto other = wait.routine.lock();
                // A routine that no longer exists counts as finished, so nothing waits for it
                // forever.
                ready = !other || other->Finished();
                break;
            }
            case WaitKind::None: ready = true; break;
            case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) {
            // Cleared before resuming, so the old condition doesn't linger when the body sets its
            // next one.
            state->handle.promise().wait = WaitCondition{};
            ResumeRoutine(state);
        }
    }
    // A finished routine that is still running stays listed, since its body is on the stack.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->Finished() && !s->running; });
}

// --- delayed calls

void PlayerLoop::ScheduleInvoke(Component* owner, const std::string& name, float delaySeconds)
{
    // Due times use scaled time: at 3.0 a delay of 1.5 is due at 4.5. A delay of 0 set in OnUpdate
    // is due in the same frame, as RunInvokes follows the updates.
    invokes_.push_back(PendingInvoke{Ref<Component>(owner), owner, name, time_.timeSinceStartUp + delaySeconds});
}

void PlayerLoop::CancelInvokes(const Component* owner, const std::string* name)
{
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.ownerKey == owner && (!name || p.name == *name); });
}

bool PlayerLoop::IsInvoking(const Component* owner, const std::string& name) const
{
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.ownerKey == owner && p.name == name; });
}

void PlayerLoop::RunInvokes()
{
    // Due calls leave the list before any of them runs, so a method that schedules itself again
    // with no delay runs next frame instead of looping here.
    std::vector<PendingInvoke> due;
    std::erase_if(invokes_, [&](PendingInvoke& p) {
        if (p.due > time_.timeSinceStartUp) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Earliest first, and calls due at the same time keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingInvoke& a, const PendingInvoke& b) { return a.due < b.due; });
    for (auto& call : due) {
        Component* owner = call.owner.Get();
        // The owner may have been destroyed since scheduling, even by an earlier call in this
        // pass; its call is dropped without a log line.
        if (!owner) continue;
        if (!owner->CallMethod(call.name))
            Debug::LogError("Trying to Invoke method: " + std::string(owner->FullName()) + "." + call.name +
                            " couldn't be called.");
    }
}

} // namespace Engine
