// The lobby's list of rooms: a vertical recycling list over the whole catalogue in a clipped view.
// Only the rows that cover the view exist; a row that scrolls out is parked and comes back filled
// from the catalogue for the index that scrolls in. A click on a row opens that room. Main
// thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "Screen.h"

namespace ZK_UIFramework::UI {
class CLoopScrollRect;
}

namespace Quill {

class RoomList : public Engine::Component {
    ENGINE_COMPONENT(RoomList, "Quill.RoomList")
public:
    // The height of a row and the gap between rows, in design units.
    static constexpr float RowHeight = 150;
    static constexpr float RowGap = 12;

    // Builds the list, its content and the row template on the component's object (a UI object
    // that the list fills) for every room of the catalogue; the rows are filled in the frames
    // after, once the view has its size.
    void Build(const ScreenServices& services);
    // The recycling list (for its position and velocity).
    ZK_UIFramework::UI::CLoopScrollRect* List() const { return list_.Get(); }

protected:
    // Fills the view with rows whenever its height changed: the canvas gets its scale from its
    // scaler only after the first frame, and a resized screen gives the view another height.
    void OnUpdate() override;

private:
    void FillRow(Engine::SceneObject* row, int index);

    ScreenServices services_;
    Engine::Ref<ZK_UIFramework::UI::CLoopScrollRect> list_;
    float filledHeight_ = -1;
};

} // namespace Quill
