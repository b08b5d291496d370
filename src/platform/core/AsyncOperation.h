// Anything a routine can wait for until it is done (an HTTP request, for instance).
#pragma once

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // True once the operation has finished, successfully or not.
    virtual bool IsDone() const = 0;
};

} // namespace Engine
