// Visits the reference fields of a component, so that a copied tree can have the references
// that point inside the original point to the copies instead.
#pragma once

#include "platform/core/Object.h"

namespace Engine {

class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    // The object that a reference to `target` should point to instead (target itself to keep it).
    virtual Object* Map(Object* target) = 0;

    // Points one reference field at the mapped object.
    template <class T>
    void operator()(Ref<T>& field)
    {
        T* current = field.Get();
        if (!current) return;
        Object* mapped = Map(current);
        if (mapped != current) field = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

} // namespace Engine
