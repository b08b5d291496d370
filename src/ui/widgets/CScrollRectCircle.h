// The plain twin of the circular scroller (see CircleScrollCore.h): items hang from their top
// centre, nothing darkens, a release tells nobody, and the one-shot call for a glide that came
// within 5 units of its target takes no arguments.
//
// Main thread only.
#pragma once

#include "ui/widgets/CircleScrollCore.h"

namespace ZK_UIFramework::UI {

class CScrollRectCircle : public CircleScrollCore {
    ENGINE_COMPONENT(CScrollRectCircle, "ZK_UIFramework.UI.CScrollRectCircle")
public:
    CScrollRectCircle() = default;
    // A copy has the settings and the callback.
    CScrollRectCircle(const CScrollRectCircle& other) = default;

    // Called once when a glide comes within 5 units of its target, then cleared.
    Engine::Callback<void()> onCenterOnece;

protected:
    // the top centre: the row hangs from a line
    Engine::Vector2 ItemPivot() const override { return {0.5f, 1.0f}; }
    void CallCenterOnce() override;
};

} // namespace ZK_UIFramework::UI
