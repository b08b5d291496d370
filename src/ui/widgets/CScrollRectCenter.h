// The centring scroll adapter (see LayoutSnapScroll.h): a release glides the nearest item's
// middle to the middle of the viewport.
//
// Main thread only.
#pragma once

#include "ui/widgets/LayoutSnapScroll.h"

namespace ZK_UIFramework::UI {

class CScrollRectCenter : public LayoutSnapScroll {
    ENGINE_COMPONENT(CScrollRectCenter, "ZK_UIFramework.UI.CScrollRectCenter")
public:
    CScrollRectCenter() = default;
    CScrollRectCenter(const CScrollRectCenter& other) = default;

protected:
    // An item's middle meets the viewport's middle.
    SnapReference ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const override;
};

} // namespace ZK_UIFramework::UI
