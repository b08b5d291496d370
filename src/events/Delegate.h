// A callable with an identity, so that listeners can be removed by handing the same callback
// again: two delegates compare equal exactly when they bind the same target object and the same
// method (or the same free function, or are copies of one wrapped callable).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Events {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    // An empty delegate; calling it is an error, it converts to false.
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Binds a free (or static) function.
    Delegate(R (*function)(Args...))
    {
        if (function == nullptr)
            return;
        m_Invoke = function;
        StoreMethod(function);
    }

    // Binds a method of an object; the object must outlive the delegate's use.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(T* target, R (C::*method)(Args...))
    {
        C* self = target;
        m_Target = self;
        StoreMethod(method);
        m_Invoke = [self, method](Args... args) -> R { return (self->*method)(std::forward<Args>(args)...); };
    }

    // Binds a const method of an object.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(const T* target, R (C::*method)(Args...) const)
    {
        const C* self = target;
        m_Target = self;
        StoreMethod(method);
        m_Invoke = [self, method](Args... args) -> R { return (self->*method)(std::forward<Args>(args)...); };
    }

    // Wraps any callable (a lambda); the result equals only its own copies, like a delegate
    // made once and kept in a variable.
    template <class F>
    static Delegate FromCallable(F callable)
    {
        Delegate made;
        auto token = std::make_shared<char>(0);
        made.m_Target = token.get();
        made.m_Token = std::move(token);
        made.m_Invoke = std::move(callable);
        return made;
    }

    // True when something is bound.
    explicit operator bool() const { return static_cast<bool>(m_Invoke); }

    // Calls the bound function.
    R operator()(Args... args) const { return m_Invoke(std::forward<Args>(args)...); }

    // Same target and same method; two empty delegates are equal.
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        if (!a.m_Invoke || !b.m_Invoke)
            return !a.m_Invoke && !b.m_Invoke;
        // the method's bytes, not its type: an override named through the derived class is the
        // same method as through its base
        return a.m_Target == b.m_Target && a.m_Method == b.m_Method;
    }

    // The bound object (null for a free function).
    const void* Target() const { return m_Target; }

private:
    // member pointers are at most two words in the ABIs we build for
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class M>
    void StoreMethod(const M& method)
    {
        static_assert(sizeof(M) <= sizeof(MethodBytes), "member pointer larger than expected");
        std::memcpy(m_Method.data(), &method, sizeof(M));
    }

    const void* m_Target = nullptr;
    MethodBytes m_Method{};
    std::shared_ptr<char> m_Token;
    std::function<R(Args...)> m_Invoke;
};

} // namespace Events
