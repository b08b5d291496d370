// The layout-element component's settings and the rebuilds they ask for.
#include "platform/ui/layout/LayoutElement.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/rect/LayoutRebuild.h"

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", LayoutElement);

void LayoutElement::Set(float& field, float value)
{
    if (field == value) return;
    field = value;
    if (IsActiveAndEnabled()) MarkDirty();
}

void LayoutElement::SetLayoutPriority(int priority)
{
    if (priority == priority_) return;
    priority_ = priority;
    if (IsActiveAndEnabled()) MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    if (IsActiveAndEnabled()) MarkDirty();
}

// also while being disabled: the group above re-lays without this object's answers
void LayoutElement::MarkDirty() { LayoutRebuild::MarkForRebuild(Rectangle()); }

} // namespace Engine::UI
