// Fitting a rectangle to what its layout elements ask for.
#include "platform/ui/layout/ContentSizeFitter.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/layout/LayoutQuery.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

// Sizes the component's own rectangle, x before y. Each step records the size delta it drives,
// asks LayoutQuery for the object's sizes on that axis and applies the minimum or the preferred
// one.
ENGINE_REGISTER_COMPONENT("Engine.UI", ContentSizeFitter);

void ContentSizeFitter::SetFit(int axis, FitMode mode)
{
    FitMode& field = fit_[axis == 0 ? 0 : 1];
    if (field == mode) return;
    field = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty()
{
    if (IsActiveAndEnabled()) LayoutRebuild::MarkForRebuild(Rectangle());
}

void ContentSizeFitter::OnDisable()
{
    record_.Clear();
    // Marked directly, because SetDirty asks nothing when the component no longer counts as active
    // and enabled.
    LayoutRebuild::MarkForRebuild(Rectangle());
}

void ContentSizeFitter::SetLayout(int axis)
{
    // Both axes share one record, so clearing it on y would lose the x entry.
    if (axis == 0) record_.Clear();
    FitAlongAxis(axis == 0 ? 0 : 1);
}

void ContentSizeFitter::FitAlongAxis(int axis)
{
    UIRectangle* rect = Rectangle();
    FitMode mode = fit_[axis];
    if (mode == FitMode::Unconstrained) {
        record_.Add(this, rect, DrivenProperties::None);
        return;
    }
    record_.Add(this, rect, axis == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
    LayoutSizes sizes = LayoutQuery::SizesOf(rect, axis);
    rect->SetSizeAlongAxis(axis, mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

} // namespace Engine::UI
