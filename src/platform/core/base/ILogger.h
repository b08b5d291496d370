// The logging interface of the framework module: the module never supplies an implementation,
// the host assigns one (the service application holds the slot).
#pragma once

#include <string>

class ILogger {
public:
    virtual ~ILogger() = default;
    // An information line.
    virtual void Log(const std::string& msg) = 0;
    // A warning line.
    virtual void LogWarning(const std::string& msg) = 0;
    // An error line.
    virtual void LogError(const std::string& msg) = 0;
};
