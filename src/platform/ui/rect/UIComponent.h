// The base of the UI's components: a component that lives on a UI object, reaches its UI
// rectangle and hears when that rectangle changes size or shape.
#pragma once

#include "platform/core/Component.h"

namespace Engine::UI {

class UIRectangle;

class UIComponent : public Engine::Component {
public:
    // The object's UI rectangle; an object placed by a plain transform gets a UI rectangle in its
    // stead on first use (see UIRectangle::Ensure). Null before the component is attached.
    UIRectangle* Rectangle() const;

protected:
    UIComponent() = default;
    UIComponent(const UIComponent& other) = default;

    // The object's rectangle changed size (its own values, its parent's size or a layout changed
    // it). Heard only while the component is enabled on an active object.
    virtual void OnRectangleSizeChanged() {}
    // The object's rectangle changed in its own local space: its size, or where it lies around
    // its pivot (a new pivot). Heard after OnRectangleSizeChanged, on the same terms; what is
    // drawn in local space (a graphic's mesh) is made again.
    virtual void OnRectangleShapeChanged() {}

private:
    friend class UIRectangle;
};

} // namespace Engine::UI
