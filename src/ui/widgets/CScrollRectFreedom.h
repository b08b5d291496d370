// The free scroll adapter (see LayoutSnapScroll.h): a release does not snap to an item; the
// content rests where it was let go and is only glided back inside its range, from the first
// item's snap position (the reference point at scaler of the viewport) to the position at which
// the far end of a horizontal grid meets the viewport's right edge. The first item is always the
// one reported.
//
// Main thread only.
#pragma once

#include "ui/widgets/LayoutSnapScroll.h"

namespace ZK_UIFramework::UI {

class CScrollRectFreedom : public LayoutSnapScroll {
    ENGINE_COMPONENT(CScrollRectFreedom, "ZK_UIFramework.UI.CScrollRectFreedom")
public:
    CScrollRectFreedom() = default;
    CScrollRectFreedom(const CScrollRectFreedom& other) = default;

    // The reference point in the viewport, as a share of its size.
    float scaler = 0.5f;
    // The reference point inside an item, as a share of its size.
    float cellScaler = 0.5f;
    // The far end of the range (computed for a horizontal grid only; 0 otherwise, so that other
    // layouts always glide back to the first position).
    float endPosition = 0.0f;

protected:
    SnapReference ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const override;
    void HorizontalGridBuilt(const Engine::Rect& viewport, const Engine::UI::GridLayoutGroup& grid, int count) override;
    // The release position clamped between endPosition and the first position; the first
    // position itself when the content fits the viewport.
    float ChoosePosition(float currentPos, int& index) const override;
};

} // namespace ZK_UIFramework::UI
