// The finished callbacks of a tween. A finish calls each callback that was there when the finish
// began, once, in the order they were added; a callback may add or remove callbacks (its own
// too) or restart the tween while it runs: one added then waits for the next finish, one removed
// before its turn is skipped. A callback that throws is logged and the others still run.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class TweenFinishedCallbacks {
public:
    TweenFinishedCallbacks() = default;
    // A copy starts empty: callbacks belong to whoever added them to the original, not to a
    // copy that Instantiate makes.
    TweenFinishedCallbacks(const TweenFinishedCallbacks&) {}
    TweenFinishedCallbacks& operator=(const TweenFinishedCallbacks&) = delete;

    // Adds a callback (a once callback is dropped after its first call); returns its id for
    // Remove, or 0 for an empty function, which is not added.
    int Add(std::function<void()> callback, bool once = false);
    // Replaces every callback by this one (none for an empty function); returns its id or 0.
    int Set(std::function<void()> callback);
    // Removes the callback with the id; false when there is none.
    bool Remove(int id);
    // Removes every callback.
    void Clear() { entries_.clear(); }
    // The number of callbacks.
    int Count() const { return static_cast<int>(entries_.size()); }

    // Calls the callbacks for one finish; stops early when stillAlive turns false (the tween
    // was destroyed by a callback).
    template <class StillAlive>
    void Run(StillAlive&& stillAlive)
    {
        if (entries_.empty()) return;
        std::vector<int> due;
        due.reserve(entries_.size());
        for (const Entry& e : entries_) due.push_back(e.id);
        for (int id : due) {
            if (!stillAlive()) return;
            std::shared_ptr<std::function<void()>> call = Take(id);
            if (call) Call(*call);
        }
    }

private:
    struct Entry {
        int id;
        bool once;
        // shared, so that a callback that removes itself is not freed while it runs
        std::shared_ptr<std::function<void()>> call;
    };
    // The callback with the id (dropping it when it is a once callback), or null when gone.
    std::shared_ptr<std::function<void()>> Take(int id);
    static void Call(const std::function<void()>& call);

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace Engine
