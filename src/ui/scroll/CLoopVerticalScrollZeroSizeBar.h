// A vertical recycling list whose scrollbars keep the handle size the scene gave them: only their
// values follow the list, so a bar can show a fixed marker instead of the visible share.
// Main thread only.
#pragma once

#include "ui/scroll/CVerticalLoopScrollRect.h"

namespace ZK_UIFramework::UI {

class CLoopVerticalScrollZeroSizeBar : public CVerticalLoopScrollRect {
    ENGINE_COMPONENT(CLoopVerticalScrollZeroSizeBar, "ZK_UIFramework.UI.CLoopVerticalScrollZeroSizeBar")
public:
    CLoopVerticalScrollZeroSizeBar() = default;

protected:
    // Sets the bars' values to the normalised positions; the handles keep their size.
    void UpdateScrollbars(Engine::Vector2) override { UpdateScrollbarValuesOnly(); }
};

} // namespace ZK_UIFramework::UI
