// A callback with an identity, so that a listener can be found and removed by handing the same
// callback again: two callbacks compare equal exactly when they carry the same target object and
// the same method (a bound member function, a free function, or a callable given with an explicit
// key). The tag keeps callback kinds of one signature apart (a tick callback never equals an end
// callback). Calling goes through one function pointer, without std::function for bound methods
// and free functions, since timer groups and events call thousands of these each frame.
//
// It lives at the bottom of the tree so that every layer (the buses, the timers, the engine's
// events) shares one idea of "the same listener".
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, class Tag = void>
class Callback;

template <class R, class... Args, class Tag>
class Callback<R(Args...), Tag> {
public:
    // An empty callback; it converts to false.
    Callback() = default;
    Callback(std::nullptr_t) {}

    // A free (or static) function; its identity is the function.
    Callback(R (*function)(Args...))
    {
        if (!function) return;
        StoreMethod(function);
        invoke_ = [](const Callback& self, Args... args) -> R {
            R (*f)(Args...) = nullptr;
            std::memcpy(&f, self.method_.data(), sizeof(f));
            return f(std::forward<Args>(args)...);
        };
    }

    // A method bound to an object; the object must outlive the callback's use. A null object or
    // method gives an empty callback.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Callback(T* target, R (C::*method)(Args...))
    {
        if (!target || !method) return;
        C* self = target;
        target_ = self;
        StoreMethod(method);
        invoke_ = [](const Callback& callback, Args... args) -> R {
            R (C::*m)(Args...) = nullptr;
            std::memcpy(&m, callback.method_.data(), sizeof(m));
            return (static_cast<C*>(const_cast<void*>(callback.target_))->*m)(std::forward<Args>(args)...);
        };
    }

    // A const method bound to an object.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Callback(const T* target, R (C::*method)(Args...) const)
    {
        if (!target || !method) return;
        const C* self = target;
        target_ = self;
        StoreMethod(method);
        invoke_ = [](const Callback& callback, Args... args) -> R {
            R (C::*m)(Args...) const = nullptr;
            std::memcpy(&m, callback.method_.data(), sizeof(m));
            return (static_cast<const C*>(callback.target_)->*m)(std::forward<Args>(args)...);
        };
    }

    // A lambda or other callable whose identity is given: equal to every callback made with the
    // same target and the same key, whatever callable each carries.
    template <class F>
    static Callback Keyed(const void* target, std::string key, F callable)
    {
        Callback made = Wrap(std::move(callable));
        made.target_ = target;
        made.key_ = std::make_shared<const std::string>(std::move(key));
        return made;
    }

    // A callable whose identity is its own: equal only to copies of the result.
    template <class F>
    static Callback FromCallable(F callable)
    {
        Callback made = Wrap(std::move(callable));
        made.target_ = made.callable_.get();
        return made;
    }

    // True when something is bound.
    explicit operator bool() const { return invoke_ != nullptr; }

    // Calls what is bound (must not be empty).
    R operator()(Args... args) const { return invoke_(*this, std::forward<Args>(args)...); }

    // Same target and same method (or same key); two empty callbacks are equal.
    friend bool operator==(const Callback& a, const Callback& b)
    {
        if (!a.invoke_ || !b.invoke_) return !a.invoke_ && !b.invoke_;
        // the method's bytes, not its type: an override named through the derived class is the
        // same method as through its base
        if (a.target_ != b.target_ || a.method_ != b.method_) return false;
        if (!a.key_ || !b.key_) return !a.key_ && !b.key_ && (a.callable_ == nullptr) == (b.callable_ == nullptr);
        return *a.key_ == *b.key_;
    }

    // The bound object (null for a free function).
    const void* Target() const { return target_; }

    // A hash consistent with ==, for maps keyed by callbacks.
    struct Hash {
        std::size_t operator()(const Callback& c) const
        {
            std::size_t h = std::hash<const void*>()(c.target_);
            for (unsigned char byte : c.method_) h = h * 131 + byte;
            if (c.key_) h ^= std::hash<std::string>()(*c.key_) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };

private:
    // member pointers are at most two words in the ABIs we build for
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Invoker = R (*)(const Callback&, Args...);

    template <class M>
    void StoreMethod(const M& method)
    {
        static_assert(sizeof(M) <= sizeof(MethodBytes), "member pointer larger than expected");
        std::memcpy(method_.data(), &method, sizeof(M));
    }

    template <class F>
    static Callback Wrap(F callable)
    {
        Callback made;
        made.callable_ = std::make_shared<std::function<R(Args...)>>(std::move(callable));
        made.invoke_ = [](const Callback& self, Args... args) -> R {
            return (*self.callable_)(std::forward<Args>(args)...);
        };
        return made;
    }

    const void* target_ = nullptr;
    MethodBytes method_{};
    Invoker invoke_ = nullptr;
    std::shared_ptr<std::function<R(Args...)>> callable_;
    std::shared_ptr<const std::string> key_;
};

} // namespace Engine
