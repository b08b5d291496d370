// Animation event listeners: adding, removing, and telling them of an event.
#include "platform/animation/AnimationEventListeners.h"

#include "platform/core/Debug.h"

#include <algorithm>
#include <exception>

namespace Engine {

int AnimationEventListeners::Add(AnimationEventListener listener)
{
    if (!listener) return 0;
    int id = nextId_++;
    entries_.push_back(Entry{id, std::make_shared<AnimationEventListener>(std::move(listener))});
    return id;
}

bool AnimationEventListeners::Remove(int id)
{
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void AnimationEventListeners::Raise(const RaisedEvent& event, const std::function<bool()>& stillAlive)
{
    // a listener may raise events itself (by playing a track); each raise keeps its own list
    std::vector<int> due;
    due.swap(due_);
    due.clear();
    for (const Entry& e : entries_) due.push_back(e.id);
    for (int id : due) {
        if (!stillAlive()) break;
        auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) continue;
        std::shared_ptr<AnimationEventListener> listener = found->listener;
        try {
            (*listener)(event);
        } catch (const std::exception& error) {
            Debug::LogException(error);
        } catch (...) {
            Debug::LogError("unknown exception in an animation event listener");
        }
    }
    due.swap(due_);
}

} // namespace Engine
