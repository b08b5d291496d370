// The page number a cell of a paged list stands for. Paged lists write it when they bind a cell
// and read it back to tell which page is selected; the component itself does nothing.
// Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace ZK_UIFramework::UI {

class CPageProperty : public Engine::Component {
    ENGINE_COMPONENT(CPageProperty, "ZK_UIFramework.UI.CPageProperty")
public:
    CPageProperty() = default;

    // The page this cell belongs to; -1 until a list has bound the cell.
    int pageIndex = -1;
};

} // namespace ZK_UIFramework::UI
