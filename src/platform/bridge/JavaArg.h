// One argument of a Java call: a string, a 32-bit int or null. The bridge matches the arguments
// against the Java method's parameter types to choose the method.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace Engine {

class JavaArg {
public:
    enum class Kind { String, Int, Null };

    // A java.lang.String argument (UTF-8 text).
    JavaArg(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    JavaArg(const char* text) : kind_(Kind::String), text_(text ? text : "") {}
    // An int argument.
    JavaArg(std::int32_t number) : kind_(Kind::Int), number_(number) {}
    // A null argument, passed to any parameter of an object type.
    JavaArg(std::nullptr_t) : kind_(Kind::Null) {}

    // A null argument, spelled out.
    static JavaArg Null() { return JavaArg(nullptr); }

    // Which kind of value this is.
    Kind GetKind() const { return kind_; }
    // The text of a string argument.
    const std::string& Text() const { return text_; }
    // The value of an int argument.
    std::int32_t Number() const { return number_; }

private:
    Kind kind_;
    std::string text_;
    std::int32_t number_ = 0;
};

} // namespace Engine
