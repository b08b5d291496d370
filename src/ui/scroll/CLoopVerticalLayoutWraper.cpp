// The loop vertical layout's driver; see CLoopVerticalLayoutWraper.h.
#include "ui/scroll/CLoopVerticalLayoutWraper.h"

#include "platform/ui/controls/ScrollView.h"

#include <cmath>

namespace ZK_UIFramework::UI {

// Refills a loop layout in deferred steps: SetLoopData and SetDirty only raise a flag, and
// OnUpdate later has ShowItems empty the layout and give it the current count. A scroll position
// saved by one refill waits in m_scrollVec for the following update. The layout reference is
// checked at each use.
CLoopVerticalLayoutWraper::CLoopVerticalLayoutWraper(const CLoopVerticalLayoutWraper& other)
    : Component(other), LoopVerticalLayout(other.LoopVerticalLayout), m_totalCnt(other.m_totalCnt)
{
}

void CLoopVerticalLayoutWraper::InitLoop(LoopShowContentDelegate showContentDelegate,
                                         LoopShowContentHighlightDelegate highlightDelegate)
{
    if (CLoopVerticalLayout* layout = LoopVerticalLayout.Get()) {
        layout->showContentDelegate = std::move(showContentDelegate);
        layout->showContentHighlightDelegate = std::move(highlightDelegate);
    }
}

void CLoopVerticalLayoutWraper::SetLoopData(int totalCnt)
{
    // Several calls before an update lead to one refill, with the last count.
    m_totalCnt = totalCnt;
    m_isDirty = true;
}

bool CLoopVerticalLayoutWraper::CheckApproximateValue(float targetVal, float compVal)
{
    return std::fabs(compVal - targetVal) < 0.05f;
}

void CLoopVerticalLayoutWraper::OnFirstFrame()
{
    if (CLoopVerticalLayout* layout = LoopVerticalLayout.Get())
        layout->SelectEvent().AddListener(
            Engine::Callback<void(const std::any&)>(this, &CLoopVerticalLayoutWraper::OnSelectLogItem));
}

void CLoopVerticalLayoutWraper::OnUpdate()
{
    CLoopVerticalLayout* layout = LoopVerticalLayout.Get();
    Engine::UI::ScrollView* scroll = layout ? layout->ScrollView() : nullptr;
    // This must stay ahead of the refill below, or a position would be put back in the same update
    // that saved it.
    if (m_scrollVec) {
        if (scroll) scroll->SetNormalizedPosition(*m_scrollVec);
        m_scrollVec.reset();
    }
    if (m_isDirty) {
        // Lowered first, so that a request raised during the refill survives for the next update.
        m_isDirty = false;
        ShowItems();
    }
}

void CLoopVerticalLayoutWraper::ShowItems()
{
    CLoopVerticalLayout* layout = LoopVerticalLayout.Get();
    if (!layout) return;
    if (Engine::UI::ScrollView* scroll = layout->ScrollView()) {
        const float y = scroll->VerticalNormalizedPosition();
        // A value of 0.03 or 0.97 is saved as it is, not rounded to the end; 0.5 saves nothing.
        if (CheckApproximateValue(0.0f, y) || CheckApproximateValue(1.0f, y))
            m_scrollVec = scroll->NormalizedPosition();
    }
    layout->Clear();
    if (m_totalCnt != 0) layout->SetData(m_totalCnt);
}

} // namespace ZK_UIFramework::UI
