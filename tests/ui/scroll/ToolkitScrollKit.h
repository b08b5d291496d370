// The toolkit's scroll rect and scrollbar, as the scroll scene builds them.
#pragma once

#include "platform/core/SceneObject.h"
#include "ui/scroll/CCUiScrollRect.h"
#include "ui/scroll/CCUiScrollbar.h"

namespace ScrollTest {

struct ToolkitScrollKit {
    using View = ZK_UIFramework::UI::CCUiScrollRect;
    using Bar = ZK_UIFramework::UI::CCUiScrollbar;
    static View* AddView(Engine::SceneObject* object) { return object->AttachComponent<View>(); }
    // the toolkit's bar takes its size from its configuration, as a scene gives it
    static void ConfigureSize(Bar* bar, float size) { bar->m_Size = size; }
    static void SetVerticalBar(View* view, Bar* bar) { view->verticalScrollbar(bar); }
    static void SetHorizontalBar(View* view, Bar* bar) { view->horizontalScrollbar(bar); }
};

} // namespace ScrollTest
