// The free adapter's range and its clamp.
#include "ui/widgets/CScrollRectFreedom.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/layout/GridLayoutGroup.h"

namespace ZK_UIFramework::UI {

// Limits where a release may come to rest. HorizontalGridBuilt stores the far end of the range,
// and ChoosePosition later holds the release position against it and the first snap position.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CScrollRectFreedom);

SnapReference CScrollRectFreedom::ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const
{
    return {(dir == ScrollDir::Vertical ? viewport.height : viewport.width) * scaler, cellScaler};
}

void CScrollRectFreedom::HorizontalGridBuilt(const Engine::Rect& viewport, const Engine::UI::GridLayoutGroup& grid,
                                             int count)
{
    endPosition = GridEndPosition(count, grid.CellSize().x, grid.Spacing().x,
                                  static_cast<float>(grid.GetPadding().Horizontal()), viewport.width);
}

float CScrollRectFreedom::ChoosePosition(float currentPos, int& index) const
{
    if (_childrenPos.empty()) {
        index = -1;
        return 0.0f;
    }
    index = 0;
    const float first = _childrenPos.front();
    // Covers the default 0 as well as a computed end within 0.01 of zero, where there is nothing
    // to scroll.
    if (endPosition >= -0.01f) return first;
    if (currentPos > first) return first;
    // With first 50 and endPosition -300, a release at 80 gives 50, -400 gives -300 and -120
    // stays.
    if (currentPos < endPosition) return endPosition;
    return currentPos;
}

} // namespace ZK_UIFramework::UI
