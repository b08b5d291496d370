// The vertical recycling list: data index grows downwards. It wires itself from its children's
// names on creation (see CLoopScrollRect::WireFromChildNames) and ignores moves of less than 0.01
// along y, so that a still list does no recycling work. Main thread only.
#pragma once

#include "ui/scroll/CLoopScrollRect.h"

namespace ZK_UIFramework::UI {

class CVerticalLoopScrollRect : public CLoopScrollRect {
    ENGINE_COMPONENT(CVerticalLoopScrollRect, "ZK_UIFramework.UI.CVerticalLoopScrollRect")
public:
    CVerticalLoopScrollRect() = default;

    // Keeps x, and does nothing for a change of y below 0.01; otherwise moves and recycles.
    void SetContentAnchoredPosition(Engine::Vector2 position) override;

protected:
    void OnCreate() override { WireFromChildNames(true); }
    // The spacing plus the grid's cell height, or the cell's preferred height.
    float GetSize(Engine::UI::UIRectangle* item) override;
    float GetDimension(Engine::Vector2 vector) override { return vector.y; }
    Engine::Vector2 GetVector(float value) override { return {0.0f, value}; }
    bool UpdateItems(Engine::Box viewBounds, Engine::Box contentBounds) override
    {
        return UpdateItemsVertical(viewBounds, contentBounds);
    }
    // The dead zone of a vertical list: true when the move must be ignored; position is adjusted
    // for the axes that do not scroll.
    bool InVerticalDeadZone(Engine::Vector2& position) const;
};

} // namespace ZK_UIFramework::UI
