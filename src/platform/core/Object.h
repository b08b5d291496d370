// Engine objects and references to them. Every object has an instance id and a name; a reference
// to an object that was destroyed reads as null everywhere, never as a dangling pointer.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // The id unique to this object in this process.
    int InstanceId() const { return instanceId_; }
    // The object's name.
    const std::string& Name() const { return name_; }
    // Renames the object.
    void SetName(const std::string& name) { name_ = name; }
    // True once the object has been destroyed (its references read as null).
    bool IsDestroyed() const { return destroyed_; }

protected:
    Object();
    // A copy gets a new id and the same name.
    Object(const Object& other);

private:
    friend class ObjectLifetime;
    int instanceId_;
    std::string name_;
    bool destroyed_ = false;
};

// A weak reference that reads as null once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object) {
            target_ = static_cast<const Object*>(object)->weak_from_this();
            raw_ = object;
        }
    }
    // A reference to a base (or the same type) of what other refers to. A reference to a base
    // does not convert down; RefCast checks that.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    // The object, or null when there is none or it was destroyed.
    T* Get() const
    {
        auto alive = target_.lock();
        if (!alive || alive->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    // Forgets the object.
    void Reset() { *this = Ref(); }

private:
    std::weak_ptr<const Object> target_;
    T* raw_ = nullptr;
};

// The reference as one to T, checked: null unless the object is a T (and alive).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& other)
{
    return Ref<T>(dynamic_cast<T*>(other.Get()));
}

} // namespace Engine
