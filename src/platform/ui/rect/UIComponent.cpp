// The UI component's way to its rectangle.
#include "platform/ui/rect/UIComponent.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

UIRectangle* UIComponent::Rectangle() const
{
    SceneObject* owner = Owner();
    if (!owner) return nullptr;
    if (UIRectangle* rect = UIRectangle::Of(owner)) return rect;
    return UIRectangle::Ensure(owner);
}

} // namespace Engine::UI
