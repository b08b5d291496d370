// The string-keyed dispatcher: numbered listeners per message type, removal marks entries that
// the next dispatch purges. Meant for one thread (the engine's main thread).
#pragma once

#include "events/Delegate.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using funcDelegate = Events::Delegate<void(const std::vector<std::any>&)>;
using boolDelegate = Events::Delegate<bool()>;

struct MsgStruct {
    funcDelegate func;
    std::int32_t key = 0;
    bool removed = false;
};

class MsgUtil {
public:
    MsgUtil() = delete;

    // Adds func under msg_type and returns its key; an equal callback already there is revived
    // and keeps its key.
    static std::int32_t addEventListener(const std::string& msg_type, funcDelegate func);
    // True when the type has at least one entry (marked entries not yet purged count).
    static bool hasEventListener(const std::string& msg_type);
    // Calls the type's live listeners with bc, purging marked entries on the way.
    static void DispatchEvent(const std::string& msg_type, const std::vector<std::any>& bc = {});
    // Forgets the whole type.
    static void removeEventListener(const std::string& msg_type);
    // Marks the first entry whose callback equals func.
    static void removeEventListener(const std::string& msg_type, const funcDelegate& func);
    // Marks the entry with that key.
    static void removeEventListener(const std::string& msg_type, std::int32_t key);
    // Forgets every type.
    static void removeAllEventListener();

private:
    // lists are shared so that a listener which forgets its own type mid-dispatch does not pull
    // the list from under the walk
    using List = std::shared_ptr<std::vector<MsgStruct>>;
    static std::int32_t count;
    static std::unordered_map<std::string, List> msg_function;
};
