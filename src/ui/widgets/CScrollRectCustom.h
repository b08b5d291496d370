// The offset scroll adapter (see LayoutSnapScroll.h): a release glides the nearest item so that
// its reference point (cellScaler of its size) lies at a fixed offset from the content's origin,
// and never picks an item past the first one at which the content's far end is in view, so that
// a short tail does not leave empty space.
//
// Main thread only.
#pragma once

#include "ui/widgets/LayoutSnapScroll.h"

namespace ZK_UIFramework::UI {

class CScrollRectCustom : public LayoutSnapScroll {
    ENGINE_COMPONENT(CScrollRectCustom, "ZK_UIFramework.UI.CScrollRectCustom")
public:
    CScrollRectCustom() = default;
    CScrollRectCustom(const CScrollRectCustom& other) = default;

    // The content position that puts an item's reference point at the content's origin.
    float offset = 1.0f;
    // Kept for scenes that set it; the offset adapter does not use it.
    float scaler = 0.5f;
    // The reference point inside an item, as a share of its size.
    float cellScaler = 0.5f;

protected:
    SnapReference ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const override;
    // Once the content's far end is inside the viewport (by widths, on either axis) no later
    // item is looked at.
    bool StopsScanAfter(float position) const override;
};

} // namespace ZK_UIFramework::UI
