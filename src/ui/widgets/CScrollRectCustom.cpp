// The offset adapter's snap point and its stop at the content's end.
#include "ui/widgets/CScrollRectCustom.h"

#include "platform/core/TypeRegistry.h"

namespace ZK_UIFramework::UI {

ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CScrollRectCustom);

SnapReference CScrollRectCustom::ReferenceAlong(ScrollDir, const Engine::Rect&) const { return {offset, cellScaler}; }

bool CScrollRectCustom::StopsScanAfter(float position) const
{
    return ViewportRect().width >= position + ContentRect().width;
}

} // namespace ZK_UIFramework::UI
