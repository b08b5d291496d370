// The string-keyed dispatcher.
#include "events/MsgUtil.h"

// Keeps one list of listeners per message type and calls them in the order they were added.
// Removal by callback or key only sets a flag, and the entry stays until DispatchEvent reaches it,
// so adding the same callback before then just clears the flag. Removal of a whole type takes its
// list out of the map at once.
std::int32_t MsgUtil::count = 0;
std::unordered_map<std::string, MsgUtil::List> MsgUtil::msg_function;

std::int32_t MsgUtil::addEventListener(const std::string& msg_type, funcDelegate func)
{
    List& list = msg_function[msg_type];
    if (!list) list = std::make_shared<std::vector<MsgStruct>>();
    for (auto& entry : *list) {
        if (entry.func == func) {
            entry.removed = false;
            return entry.key;
        }
    }
    // The counter is shared by all types and is not reset when they are forgotten, so a key is
    // looked up together with its type.
    std::int32_t key = count++;
    list->push_back(MsgStruct{std::move(func), key, false});
    return key;
}

bool MsgUtil::hasEventListener(const std::string& msg_type)
{
    auto found = msg_function.find(msg_type);
    return found != msg_function.end() && found->second && !found->second->empty();
}

void MsgUtil::DispatchEvent(const std::string& msg_type, const std::vector<std::any>& bc)
{
    auto found = msg_function.find(msg_type);
    if (found == msg_function.end()) return;
    // If a listener forgets this type, this share keeps the list alive and its remaining unmarked
    // entries still run.
    List list = found->second;
    if (!list || list->empty()) {
        msg_function.erase(found);
        return;
    }
    // The size is read again on each turn, so a listener added during the dispatch runs in the
    // same pass.
    for (std::size_t at = 0; at < list->size();) {
        MsgStruct& entry = (*list)[at];
        if (entry.removed || !entry.func) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        // a copy: a listener may append to the list and move its entries
        funcDelegate call = entry.func;
        ++at;
        call(bc);
    }
}

void MsgUtil::removeEventListener(const std::string& msg_type) { msg_function.erase(msg_type); }

void MsgUtil::removeEventListener(const std::string& msg_type, const funcDelegate& func)
{
    auto found = msg_function.find(msg_type);
    if (found == msg_function.end() || !found->second) return;
    for (auto& entry : *found->second) {
        if (entry.func == func) {
            entry.removed = true;
            return;
        }
    }
}

void MsgUtil::removeEventListener(const std::string& msg_type, std::int32_t key)
{
    auto found = msg_function.find(msg_type);
    if (found == msg_function.end() || !found->second) return;
    for (auto& entry : *found->second) {
        if (entry.key == key) {
            entry.removed = true;
            return;
        }
    }
}

void MsgUtil::removeAllEventListener() { msg_function.clear(); }
