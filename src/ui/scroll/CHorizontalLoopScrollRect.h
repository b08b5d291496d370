// The horizontal recycling list: data index grows to the right. It wires itself from its
// children's names on creation (see CLoopScrollRect::WireFromChildNames), ignores moves of less
// than 0.01 along x, and can write "shown/total" into a label. Main thread only.
#pragma once

#include "ui/scroll/CLoopScrollRect.h"

namespace Engine::UI {
class Text;
} // namespace Engine::UI

namespace ZK_UIFramework::UI {

class CHorizontalLoopScrollRect : public CLoopScrollRect {
    ENGINE_COMPONENT(CHorizontalLoopScrollRect, "ZK_UIFramework.UI.CHorizontalLoopScrollRect")
public:
    CHorizontalLoopScrollRect() = default;

    // Keeps the axes that do not scroll, and does nothing for a change of x below 0.01.
    void SetContentAnchoredPosition(Engine::Vector2 position) override;
    // Writes "{0}/{1}" into the label: the horizontal bar's value times totalCount (rounded half
    // to even) over totalCount. Nothing without a label or a horizontal bar.
    void SetScrollRectNum(Engine::UI::Text* txt);

protected:
    void OnCreate() override { WireFromChildNames(false); }
    // The spacing plus the grid's cell width, or the cell's preferred width.
    float GetSize(Engine::UI::UIRectangle* item) override;
    float GetDimension(Engine::Vector2 vector) override { return -vector.x; }
    Engine::Vector2 GetVector(float value) override { return {-value, 0.0f}; }
    bool UpdateItems(Engine::Box viewBounds, Engine::Box contentBounds) override
    {
        return UpdateItemsHorizontal(viewBounds, contentBounds);
    }
};

} // namespace ZK_UIFramework::UI
