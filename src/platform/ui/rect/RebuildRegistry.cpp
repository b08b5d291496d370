// The rebuild registry's queues and its pass, hooked into the player loop's canvas stage when the
// framework is loaded.
#include "platform/ui/rect/RebuildRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectLifetime.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine::UI {
namespace {

struct Entry {
    Ref<Object> owner;
    IRebuildElement* element = nullptr; // null for a layout root
    Ref<UIRectangle> root;
    const void* key = nullptr;
    int depth = 0;
    bool ran = false; // took part in the pass, so it hears that the pass is complete
};

// Requests in the order they came, one per key.
class Queue {
public:
    bool Add(Entry entry)
    {
        auto found = index_.find(entry.key);
        if (found != index_.end()) {
            Entry& existing = entries_[found->second];
            // an address reused by a new object after the old one went is a new request
            if (existing.owner.Get() == entry.owner.Get()) return true;
            existing = std::move(entry);
            return true;
        }
        index_[entry.key] = entries_.size();
        entries_.push_back(std::move(entry));
        return true;
    }
    void Remove(const void* key)
    {
        auto found = index_.find(key);
        if (found == index_.end()) return;
        entries_[found->second].owner.Reset();
        index_.erase(found);
    }
    std::vector<Entry> Take()
    {
        std::vector<Entry> taken;
        taken.swap(entries_);
        index_.clear();
        return taken;
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<const void*, std::size_t> index_;
};

struct State {
    Queue layout;
    Queue graphics;
    bool running = false;
    bool inLayout = false;
    bool inGraphics = false;
    // the running pass's work not done yet: a request for it is that work
    std::unordered_set<const void*> layoutPending;
    std::unordered_set<const void*> graphicsPending;
    int passes = 0;
    std::map<int, std::function<void()>> passEndListeners;
    int nextListenerId = 1;
};

State& TheState()
{
    static State state;
    return state;
}

// The scene object an element's owner sits on (itself for a transform's object).
SceneObject* ObjectOf(Object* owner)
{
    if (auto* component = dynamic_cast<Component*>(owner)) return component->Owner();
    if (auto* transform = dynamic_cast<Transform*>(owner)) return transform->Owner();
    return dynamic_cast<SceneObject*>(owner);
}

// Alive, and enabled on an active object.
bool TakesPart(const Entry& entry)
{
    Object* owner = entry.owner.Get();
    if (!owner) return false;
    if (auto* component = dynamic_cast<Component*>(owner)) return component->IsActiveAndEnabled();
    SceneObject* object = ObjectOf(owner);
    return object && object->IsActiveInHierarchy();
}

int DepthOf(Object* owner)
{
    int depth = 0;
    for (SceneObject* o = ObjectOf(owner); o && o->Parent(); o = o->Parent()) ++depth;
    return depth;
}

// Runs one rebuild step, logging what it throws, so that one faulty element stops no other.
template <class F>
void Guarded(F&& call)
{
    ObjectLifetime::Guard(std::forward<F>(call), "a UI rebuild");
}

// The live entries of a queue, shallow objects first (in request order among equals).
std::vector<Entry> TakeLive(Queue& queue)
{
    std::vector<Entry> taken = queue.Take();
    std::erase_if(taken, [](const Entry& e) { return !e.owner.Get(); });
    for (Entry& e : taken) e.depth = DepthOf(e.owner.Get());
    std::stable_sort(taken.begin(), taken.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    return taken;
}

void RunPass()
{
    State& s = TheState();
    if (s.running) return;
    s.running = true;
    ++s.passes;

    Canvas::FollowScreens();

    std::vector<Entry> layout = TakeLive(s.layout);
    for (const Entry& e : layout) s.layoutPending.insert(e.key);
    s.inLayout = true;
    for (Entry& e : layout)
        if (e.element && TakesPart(e)) {
            e.ran = true;
            Guarded([&] { e.element->Rebuild(RebuildStage::PreLayout); });
        }
    for (Entry& e : layout) {
        if (TakesPart(e)) {
            e.ran = true;
            if (e.element) Guarded([&] { e.element->Rebuild(RebuildStage::Layout); });
            else if (UIRectangle* root = e.root.Get()) Guarded([&] { LayoutRebuild::RebuildNow(root); });
        }
        if (!e.element) s.layoutPending.erase(e.key);
    }
    for (Entry& e : layout) {
        if (!e.element) continue;
        if (TakesPart(e)) {
            e.ran = true;
            Guarded([&] { e.element->Rebuild(RebuildStage::PostLayout); });
        }
        s.layoutPending.erase(e.key);
    }
    s.inLayout = false;
    s.layoutPending.clear();

    std::vector<Entry> graphics = TakeLive(s.graphics);
    for (const Entry& e : graphics) s.graphicsPending.insert(e.key);
    s.inGraphics = true;
    for (Entry& e : graphics) {
        if (TakesPart(e)) {
            e.ran = true;
            Guarded([&] { e.element->Rebuild(RebuildStage::Graphics); });
        }
        s.graphicsPending.erase(e.key);
    }
    s.inGraphics = false;
    s.graphicsPending.clear();

    for (const Entry& e : layout)
        if (e.element && e.ran && e.owner.Get()) Guarded([&] { e.element->OnLayoutComplete(); });
    for (const Entry& e : graphics)
        if (e.ran && e.owner.Get()) Guarded([&] { e.element->OnGraphicsComplete(); });
    // a copy: a listener may remove itself
    const auto listeners = s.passEndListeners;
    for (const auto& [id, listener] : listeners) Guarded(listener);
    s.running = false;
}

// the pass runs at every frame's canvas stage from the moment the framework is loaded
[[maybe_unused]] const int canvasStageHook = PlayerLoop::AddFrameHook(FrameStage::CanvasRebuild, [] { RunPass(); });

bool Request(Queue& queue, bool busy, const std::unordered_set<const void*>& pending, Entry entry)
{
    if (!entry.owner.Get()) return false;
    if (busy && pending.count(entry.key)) return true; // the running pass does it still
    return queue.Add(std::move(entry));
}

} // namespace

bool RebuildRegistry::RequestLayout(IRebuildElement* element)
{
    if (!element) return false;
    State& s = TheState();
    Object* owner = element->RebuildOwner();
    if (!owner || owner->IsDestroyed()) return false;
    return Request(s.layout, s.inLayout, s.layoutPending, Entry{Ref<Object>(owner), element, {}, element});
}

void RebuildRegistry::CancelLayout(IRebuildElement* element) { TheState().layout.Remove(element); }

bool RebuildRegistry::RequestGraphics(IRebuildElement* element)
{
    if (!element) return false;
    State& s = TheState();
    Object* owner = element->RebuildOwner();
    if (!owner || owner->IsDestroyed()) return false;
    return Request(s.graphics, s.inGraphics, s.graphicsPending, Entry{Ref<Object>(owner), element, {}, element});
}

void RebuildRegistry::CancelGraphics(IRebuildElement* element) { TheState().graphics.Remove(element); }

void RebuildRegistry::RequestLayoutRoot(UIRectangle* root)
{
    if (!root || root->IsDestroyed()) return;
    State& s = TheState();
    Request(s.layout, s.inLayout, s.layoutPending, Entry{Ref<Object>(root), nullptr, Ref<UIRectangle>(root), root});
}

bool RebuildRegistry::IsRebuildingLayout() { return TheState().inLayout; }

bool RebuildRegistry::IsRebuildingGraphics() { return TheState().inGraphics; }

bool RebuildRegistry::IsRebuilding() { return TheState().running; }

void RebuildRegistry::ForceUpdate() { RunPass(); }

int RebuildRegistry::PassCount() { return TheState().passes; }

int RebuildRegistry::AddPassEndListener(std::function<void()> listener)
{
    State& s = TheState();
    const int id = s.nextListenerId++;
    s.passEndListeners.emplace(id, std::move(listener));
    return id;
}

void RebuildRegistry::RemovePassEndListener(int id) { TheState().passEndListeners.erase(id); }

} // namespace Engine::UI
