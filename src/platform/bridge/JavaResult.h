// The outcome of a Java bridge operation: a value, or the reason there is none. Bridge operations
// report failures this way instead of throwing, because "no Java on this platform" is an ordinary
// answer on most platforms the engine runs on.
#pragma once

#include <string>
#include <utility>

namespace Engine {

// The error every operation reports where the process has no Java virtual machine.
inline constexpr const char* kNoJavaBridge = "no Java bridge on this platform";

template <typename T>
class JavaResult {
public:
    // A result holding a value.
    static JavaResult Success(T value) { return JavaResult(std::move(value), {}); }
    // A failed result; an empty reason still counts as a failure.
    static JavaResult Failure(std::string error)
    {
        return JavaResult(T{}, error.empty() ? std::string("unknown Java bridge error") : std::move(error));
    }

    // True when the operation succeeded.
    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Why the operation failed ("" when it did not).
    const std::string& Error() const { return error_; }
    // The value (default-constructed after a failure).
    const T& Value() const { return value_; }
    T& Value() { return value_; }

private:
    JavaResult(T value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
    T value_;
    std::string error_;
};

template <>
class JavaResult<void> {
public:
    // A successful result.
    static JavaResult Success() { return JavaResult({}); }
    // A failed result; an empty reason still counts as a failure.
    static JavaResult Failure(std::string error)
    {
        return JavaResult(error.empty() ? std::string("unknown Java bridge error") : std::move(error));
    }

    // True when the operation succeeded.
    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Why the operation failed ("" when it did not).
    const std::string& Error() const { return error_; }

private:
    explicit JavaResult(std::string error) : error_(std::move(error)) {}
    std::string error_;
};

} // namespace Engine
