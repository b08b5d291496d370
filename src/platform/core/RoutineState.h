// The scheduler's record of one started routine (private to the engine core).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

namespace Engine {

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string name;
    bool running = false; // inside resume() right now
    bool stopped = false;
    bool done = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() { Release(); }

    // Frees the coroutine frame (never while it runs).
    void Release()
    {
        if (handle && !running) {
            handle.destroy();
            handle = {};
        }
    }
    bool Finished() const { return done || stopped; }
};

} // namespace Engine
