// Fitting with upper limits.
#include "ui/widgets/ContentSizeFitterExp.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/layout/LayoutQuery.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>

// Sizes a rectangle to its layout's minimum or preferred size and cuts the result to a limit per
// axis. Changing a limit through its setter marks the layout dirty, and the new limit takes effect
// when FitAlongAxis next runs for that axis.
ENGINE_REGISTER_COMPONENT("Stagehand", ContentSizeFitterExp);

void ContentSizeFitterExp::maxWdith(float limit)
{
    m_MaxWidth = limit;
    SetDirty();
}

void ContentSizeFitterExp::maxHeight(float limit)
{
    m_MaxHeight = limit;
    SetDirty();
}

Engine::UI::UIRectangle* ContentSizeFitterExp::rectTransform()
{
    if (!m_Rect) m_Rect = Rectangle();
    return m_Rect.Get();
}

void ContentSizeFitterExp::FitAlongAxis(int axis)
{
    using Engine::UI::DrivenProperties;
    using Engine::UI::FitMode;
    Engine::UI::UIRectangle* rect = rectTransform();
    const FitMode mode = Fit(axis);
    if (mode == FitMode::Unconstrained) {
        record_.Add(this, rect, DrivenProperties::None);
        return;
    }
    // Only the fitted axis is recorded as driven; an unconstrained axis is recorded with None and
    // its size left alone.
    record_.Add(this, rect, axis == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
    const Engine::UI::LayoutSizes sizes = Engine::UI::LayoutQuery::SizesOf(rect, axis);
    float size = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
    const float limit = axis == 0 ? m_MaxWidth : m_MaxHeight;
    // A NaN or negative limit is ignored. A preferred size of 320 under a limit of 200 becomes
    // 200, and a limit of 0 gives size 0.
    if (!std::isnan(limit) && limit >= 0.0f && size >= limit) size = limit;
    rect->SetSizeAlongAxis(axis, size);
}
