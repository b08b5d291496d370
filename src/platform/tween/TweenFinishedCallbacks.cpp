// The finished callbacks of a tween: adding, replacing, removing, and calling one of them.
#include "platform/tween/TweenFinishedCallbacks.h"

#include "platform/core/Debug.h"

#include <algorithm>
#include <exception>

namespace Engine {

// Keeps callbacks in the order they were added, each under its own id, so that a run can note the
// ids first and then take them one by one while callbacks change the list.
int TweenFinishedCallbacks::Add(std::function<void()> callback, bool once)
{
    if (!callback) return 0;
    int id = nextId_++;
    entries_.push_back(Entry{id, once, std::make_shared<std::function<void()>>(std::move(callback))});
    return id;
}

int TweenFinishedCallbacks::Set(std::function<void()> callback)
{
    // The list is emptied even for an empty function; nextId_ runs on, so an old id cannot remove
    // the new callback.
    entries_.clear();
    return Add(std::move(callback));
}

bool TweenFinishedCallbacks::Remove(int id)
{
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

std::shared_ptr<std::function<void()>> TweenFinishedCallbacks::Take(int id)
{
    auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (found == entries_.end()) return nullptr;
    // Copied before the erase, which destroys the entry and makes found invalid.
    std::shared_ptr<std::function<void()>> call = found->call;
    if (found->once) entries_.erase(found);
    return call;
}

void TweenFinishedCallbacks::Call(const std::function<void()>& call)
{
    try {
        // An exception must not leave here, or Run would skip the callbacks still due.
        call();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("unknown exception in a tween's finished callback");
    }
}

} // namespace Engine
