// The exception kinds that the framework raises. Each carries the framework's own message text;
// callers that only want the text catch Engine::Exception (or std::exception).
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The kind's name as it appears in a log line ("InvalidOperationException").
    virtual const char* KindName() const noexcept { return "Exception"; }
};

#define ENGINE_EXCEPTION_KIND(Name, Base)                                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        explicit Name(const std::string& message) : Base(message) {}                                                   \
        const char* KindName() const noexcept override { return #Name; }                                               \
    };

ENGINE_EXCEPTION_KIND(ArgumentException, Exception)
ENGINE_EXCEPTION_KIND(ArgumentNullException, ArgumentException)
ENGINE_EXCEPTION_KIND(ArgumentOutOfRangeException, ArgumentException)
ENGINE_EXCEPTION_KIND(EndOfStreamException, Exception)
ENGINE_EXCEPTION_KIND(InvalidCastException, Exception)
ENGINE_EXCEPTION_KIND(KeyNotFoundException, Exception)
ENGINE_EXCEPTION_KIND(IndexOutOfRangeException, Exception)
ENGINE_EXCEPTION_KIND(InvalidOperationException, Exception)
ENGINE_EXCEPTION_KIND(IOException, Exception)

#undef ENGINE_EXCEPTION_KIND

} // namespace Engine
