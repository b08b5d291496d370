// The loop vertical layout's driver: hands the layout its callbacks and, when the data is
// replaced, refills the list while keeping it pinned to its top or bottom end: a list within
// 0.05 of either end has its normalised position put back one frame after the refill, once the
// content has taken its new height. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "ui/scroll/CLoopVerticalLayout.h"

#include <any>
#include <optional>

namespace ZK_UIFramework::UI {

class CLoopVerticalLayoutWraper : public Engine::Component {
    ENGINE_COMPONENT(CLoopVerticalLayoutWraper, "ZK_UIFramework.UI.CLoopVerticalLayoutWraper")
public:
    CLoopVerticalLayoutWraper() = default;
    // A copy has the layout reference and the count; nothing is pending in it.
    CLoopVerticalLayoutWraper(const CLoopVerticalLayoutWraper& other);

    // The layout this wrapper drives.
    Engine::Ref<CLoopVerticalLayout> LoopVerticalLayout;

    // Gives the layout its fill and highlight callbacks.
    void InitLoop(LoopShowContentDelegate showContentDelegate, LoopShowContentHighlightDelegate highlightDelegate);
    // Refills the list with totalCnt rows in the next frame.
    void SetLoopData(int totalCnt);
    // Refills the list in the next frame.
    void SetDirty() { m_isDirty = true; }
    // True when the two values differ by less than 0.05.
    static bool CheckApproximateValue(float targetVal, float compVal);
    // The wrapper's listener on the layout's select event; it does nothing.
    void OnSelectLogItem(const std::any& data) {}

    // Lists the layout for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override { visitor(LoopVerticalLayout); }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void ShowItems();

    std::optional<Engine::Vector2> m_scrollVec;
    bool m_isDirty = false;
    int m_totalCnt = 0;
};

} // namespace ZK_UIFramework::UI
