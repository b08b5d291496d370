// The vertical recycling list's axis; see CVerticalLoopScrollRect.h.
#include "ui/scroll/CVerticalLoopScrollRect.h"

#include "platform/ui/layout/LayoutQuery.h"

#include <cmath>

namespace ZK_UIFramework::UI {

namespace {

// Moves along y smaller than this are ignored.
constexpr float DeadZone = 0.01f;

} // namespace

float CVerticalLoopScrollRect::GetSize(Engine::UI::UIRectangle* item)
{
    const float spacing = contentSpacing(); // reading it finds the grid
    if (Engine::UI::GridLayoutGroup* grid = m_GridLayout.Get()) return spacing + grid->CellSize().y;
    return spacing + Engine::UI::LayoutQuery::PreferredSize(item, 1);
}

bool CVerticalLoopScrollRect::InVerticalDeadZone(Engine::Vector2& position) const
{
    const Engine::Vector2 current = Content()->AnchoredPosition();
    if (!Horizontal()) position.x = current.x;
    if (!Vertical()) {
        position.y = current.y;
        return false;
    }
    return std::fabs(position.y - current.y) < DeadZone;
}

void CVerticalLoopScrollRect::SetContentAnchoredPosition(Engine::Vector2 position)
{
    if (!Content() || InVerticalDeadZone(position)) return;
    CLoopScrollRect::SetContentAnchoredPosition(position);
}

} // namespace ZK_UIFramework::UI
