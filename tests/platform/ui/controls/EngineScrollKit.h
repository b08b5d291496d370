// The engine's standard scroll view and scrollbar, as the scroll scene builds them.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/Scrollbar.h"

namespace ScrollTest {

struct EngineScrollKit {
    using View = Engine::UI::ScrollView;
    using Bar = Engine::UI::Scrollbar;
    static View* AddView(Engine::SceneObject* object) { return object->AttachComponent<View>(); }
    static void ConfigureSize(Bar* bar, float size) { bar->SetSize(size); }
    static void SetVerticalBar(View* view, Bar* bar) { view->SetVerticalScrollbar(bar); }
    static void SetHorizontalBar(View* view, Bar* bar) { view->SetHorizontalScrollbar(bar); }
};

} // namespace ScrollTest
