// The centring adapter's snap point.
#include "ui/widgets/CScrollRectCenter.h"

#include "platform/core/TypeRegistry.h"

namespace ZK_UIFramework::UI {

// Supplies the snap point for both axes: a vertical scroll in a viewport 800 high gives 400 and an
// item share of 0.5.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CScrollRectCenter);

SnapReference CScrollRectCenter::ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const
{
    return {(dir == ScrollDir::Vertical ? viewport.height : viewport.width) * 0.5f, 0.5f};
}

} // namespace ZK_UIFramework::UI
