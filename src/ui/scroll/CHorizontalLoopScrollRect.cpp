// The horizontal recycling list's axis and its count label; see CHorizontalLoopScrollRect.h.
#include "ui/scroll/CHorizontalLoopScrollRect.h"

#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutQuery.h"

#include <cmath>

namespace ZK_UIFramework::UI {

namespace {

// Moves along x smaller than this are ignored.
constexpr float DeadZone = 0.01f;

} // namespace

float CHorizontalLoopScrollRect::GetSize(Engine::UI::UIRectangle* item)
{
    const float spacing = contentSpacing(); // reading it finds the grid
    if (Engine::UI::GridLayoutGroup* grid = m_GridLayout.Get()) return spacing + grid->CellSize().x;
    return spacing + Engine::UI::LayoutQuery::PreferredSize(item, 0);
}

void CHorizontalLoopScrollRect::SetContentAnchoredPosition(Engine::Vector2 position)
{
    if (!Content()) return;
    const Engine::Vector2 current = Content()->AnchoredPosition();
    if (!Horizontal()) position.x = current.x;
    if (!Vertical()) position.y = current.y;
    if (Horizontal() && std::fabs(position.x - current.x) < DeadZone) return;
    CLoopScrollRect::SetContentAnchoredPosition(position);
}

void CHorizontalLoopScrollRect::SetScrollRectNum(Engine::UI::Text* txt)
{
    Engine::UI::Scrollbar* bar = horizontalScrollbar();
    if (!txt || !bar) return;
    // lrint rounds halves to the even neighbour
    const long shown = std::lrint(bar->Value() * static_cast<float>(totalCount));
    txt->SetText(std::to_string(shown) + "/" + std::to_string(totalCount));
}

} // namespace ZK_UIFramework::UI
