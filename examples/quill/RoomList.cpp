// The lobby's recycling list of rooms.
#include "RoomList.h"

#include "QuillUi.h"
#include "RoomCatalogue.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ClickListener.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CVerticalLoopScrollRect.h"

#include <string>

using Engine::SceneObject;
using Engine::UI::UIRectangle;

namespace Quill {

// Builds a clipped view, its content, a template row and the scroll component, then gives that
// component the room count and a callback for filling rows. OnUpdate watches the view's height and
// asks for a refill when it changes, and the callback leads to FillRow, which writes one catalogue
// entry into the row object it is handed. The child names given to the template are the keys by
// which FillRow finds its labels.
void RoomList::Build(const ScreenServices& services)
{
    services_ = services;
    SceneObject* listObject = Owner();
    listObject->SetActiveSelf(false); // wired from its children when it comes alive
    listObject->AttachComponent<Engine::UI::Image>()->SetColor({0.10f, 0.11f, 0.15f, 0.85f});
    listObject->AttachComponent<Engine::UI::RectMask>();

    UIRectangle* content = MakeRect("Content", listObject);
    // Spans the view's width and hangs from its top edge; with the pivot at the top as well, the
    // content grows downward as its height changes.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* stack = content->Owner()->AttachComponent<Engine::UI::VerticalLayoutGroup>();
    stack->SetSpacing(RowGap);
    stack->SetForceExpandChildren(1, false);
    // The content's height follows its rows and gaps: three rows take 3 * 150 + 2 * 12 = 474
    // units.
    content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
        Engine::UI::FitMode::PreferredSize);

    // the template: a row panel with the room's name, its number, its mode and its seats
    UIRectangle* row = MakeRect("Template room", listObject, {1000, RowHeight});
    row->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, RowHeight);
    row->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(Palette::Row);
    // The labels sit side by side in the 1000 wide template: name and number span -460 to 100,
    // mode 100 to 300 and seats 300 to 480 from the centre.
    Engine::UI::Text* name = MakeLabel("name", row->Owner(), "", 50, {560, 70}, {-180, 22});
    name->SetAlignment(Engine::TextAlignment::MiddleLeft);
    Engine::UI::Text* number = MakeLabel("number", row->Owner(), "", 34, {560, 50}, {-180, -38}, Palette::Dim);
    number->SetAlignment(Engine::TextAlignment::MiddleLeft);
    MakeLabel("mode", row->Owner(), "", 40, {200, 60}, {200, 0}, Palette::Accent);
    MakeLabel("seats", row->Owner(), "", 44, {180, 60}, {390, 0});
    row->Owner()->AttachComponent<Engine::UI::ClickListener>();

    auto* list = listObject->AttachComponent<ZK_UIFramework::UI::CVerticalLoopScrollRect>();
    listObject->SetActiveSelf(true);
    list->totalCount = services_.rooms->Count();
    list->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable(
        [this](SceneObject* rowObject, int index) { FillRow(rowObject, index); });
    // Set last, since OnUpdate takes a set list_ as the sign that the list is ready to fill.
    list_ = list;
}

void RoomList::OnUpdate()
{
    if (!list_) return;
    const float height = list_->Rectangle()->GetRect().height;
    // The starting value of -1 differs from a real view height, so the first check after Build
    // fills the list; later frames with the same height stop here.
    if (height == filledHeight_) return;
    filledHeight_ = height;
    list_->RefillCells(list_->itemTypeStart);
}

void RoomList::FillRow(SceneObject* row, int index)
{
    const RoomInfo& room = services_.rooms->At(index);
    auto text = [row](const char* child) { return row->FindChild(child)->FindComponent<Engine::UI::Text>(); };
    text("name")->SetText(room.name);
    text("number")->SetText("No. " + std::to_string(room.id));
    text("mode")->SetText(room.mode);
    text("seats")->SetText(std::to_string(room.players) + " / " + std::to_string(room.capacity));
    // The shade follows the room's index, not the row object, so the stripes stay in order when a
    // row is reused: index 0 gets Row, index 1 RowAlternate.
    row->FindComponent<Engine::UI::Image>()->SetColor(index % 2 ? Palette::RowAlternate : Palette::Row);
    // Set again on each fill, because a reused row must open the room it shows now. The callback
    // keeps the index and looks the room up at the click.
    row->FindComponent<Engine::UI::ClickListener>()->SetOnClick(
        Engine::UI::ClickListener::ClickCallback::FromCallable([this, index](const Engine::UI::ClickArguments&) {
            if (services_.openRoom) services_.openRoom(services_.rooms->At(index));
        }));
}

} // namespace Quill
