// The lobby's list of rooms: a recycling list over the whole catalogue in a clipped scroll view.
// Only the rows in view (and one beyond each edge) exist; each is filled from the catalogue by
// its index as it scrolls in. A click on a row opens that room. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

namespace Engine::UI {
class ScrollView;
class UIRectangle;
} // namespace Engine::UI

namespace ZK_UIFramework::UI {
class CLoopVerticalLayout;
}

namespace Quill {

class RoomList : public Engine::Component {
    ENGINE_COMPONENT(RoomList, "Quill.RoomList")
public:
    // The height of a row and the gap between rows, in design units.
    static constexpr float RowHeight = 150;
    static constexpr float RowGap = 12;

    // Builds the view, its content and the row template on the component's object (a UI object
    // that the view fills) and shows every room of the catalogue.
    void Build(const ScreenServices& services);
    // The scroll view (for its position and velocity).
    Engine::UI::ScrollView* View() const { return view_.Get(); }

private:
    void FillRow(Engine::SceneObject* row, int index);

    ScreenServices services_;
    Engine::Ref<Engine::UI::ScrollView> view_;
    Engine::Ref<ZK_UIFramework::UI::CLoopVerticalLayout> layout_;
};

} // namespace Quill
