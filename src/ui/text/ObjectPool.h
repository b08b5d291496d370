// A small pool that lends objects and takes them back, so that work done again and again (the
// hyperlink text's mesh rebuild borrows a vertex list every time) allocates only at the start.
// Elements are handed out as shared pointers: the pool keeps the ones given back, and an element
// that is never given back is simply freed with its last holder.
//
//   Hyperlink::ObjectPool<std::vector<int>> pool(nullptr, [](std::vector<int>& v) { v.clear(); });
//   auto list = pool.Get();
//   ...
//   pool.Release(list);
//
// Main thread only; not locked.
#pragma once

#include "platform/core/Debug.h"

#include <functional>
#include <memory>
#include <stack>

namespace Hyperlink {

template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    // A pool that runs onGetAction on every element it hands out and onRelease on every element
    // given back (either may be empty).
    ObjectPool(Action onGetAction, Action onRelease)
        : _getAction(std::move(onGetAction)), _releaseAction(std::move(onRelease))
    {
    }

    // The element given back last, or a new one when none is waiting.
    std::shared_ptr<T> Get()
    {
        std::shared_ptr<T> element;
        if (!_stack.empty()) {
            element = std::move(_stack.top());
            _stack.pop();
        } else {
            element = std::make_shared<T>();
            ++_count;
        }
        if (_getAction) _getAction(*element);
        return element;
    }

    // Takes an element back. Giving back the element that was given back last logs an error: a
    // caller that releases twice would later have one list lent to two users. Only the latest
    // release is checked, which is all a diagnostic needs. A null element is ignored.
    void Release(std::shared_ptr<T> element)
    {
        if (!element) return;
        if (!_stack.empty() && _stack.top() == element) {
            Engine::Debug::LogError("试图归还已经归还的对象。");
        }
        if (_releaseAction) _releaseAction(*element);
        _stack.push(std::move(element));
    }

    // How many elements the pool has made so far.
    int Count() const { return _count; }
    // Changes the count of elements made (kept for callers that reset their statistics).
    void SetCount(int count) { _count = count; }
    // How many elements wait in the pool.
    int UnusedCount() const { return static_cast<int>(_stack.size()); }
    // How many elements are lent out: those made minus those waiting.
    int UsedCount() const { return _count - UnusedCount(); }

private:
    std::stack<std::shared_ptr<T>> _stack;
    Action _getAction;
    Action _releaseAction;
    int _count = 0;
};

} // namespace Hyperlink
