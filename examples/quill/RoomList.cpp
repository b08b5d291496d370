// The lobby's recycling list of rooms.
#include "RoomList.h"

#include "QuillUi.h"
#include "RoomCatalogue.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ClickListener.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CLoopVerticalLayout.h"

#include <any>
#include <string>

using Engine::SceneObject;
using Engine::UI::UIRectangle;

namespace Quill {

void RoomList::Build(const ScreenServices& services)
{
    services_ = services;
    SceneObject* viewObject = Owner();
    viewObject->AttachComponent<Engine::UI::Image>()->SetColor({0.10f, 0.11f, 0.15f, 0.85f});
    viewObject->AttachComponent<Engine::UI::RectMask>();
    auto* view = viewObject->AttachComponent<Engine::UI::ScrollView>();
    view->SetHorizontal(false);
    view_ = view;

    // the template: a row panel with the room's name, its mode and its seats
    UIRectangle* row = MakeRect("room template", viewObject, {1000, RowHeight});
    row->Owner()->SetActiveSelf(false);
    row->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(Palette::Row);
    Engine::UI::Text* name = MakeLabel("name", row->Owner(), "", 50, {560, 70}, {-180, 22});
    name->SetAlignment(Engine::TextAlignment::MiddleLeft);
    Engine::UI::Text* number = MakeLabel("number", row->Owner(), "", 34, {560, 50}, {-180, -38}, Palette::Dim);
    number->SetAlignment(Engine::TextAlignment::MiddleLeft);
    MakeLabel("mode", row->Owner(), "", 40, {200, 60}, {200, 0}, Palette::Accent);
    MakeLabel("seats", row->Owner(), "", 44, {180, 60}, {390, 0});
    row->Owner()->AttachComponent<Engine::UI::ClickListener>();

    UIRectangle* content = MakeRect("content", viewObject);
    content->Owner()->SetActiveSelf(false);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* layout = content->Owner()->AttachComponent<ZK_UIFramework::UI::CLoopVerticalLayout>();
    layout->RowPrefab = row;
    layout->Spacing = RowGap;
    layout->EnableSelect = false;
    layout->showContentDelegate = ZK_UIFramework::UI::LoopShowContentDelegate::FromCallable(
        [this](SceneObject* rowObject, int index, float, int) { FillRow(rowObject, index); });
    content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
        Engine::UI::FitMode::PreferredSize);
    content->Owner()->SetActiveSelf(true);
    view->SetContent(content);
    layout_ = layout;
    layout->SetData(services_.rooms->Count());
}

void RoomList::FillRow(SceneObject* row, int index)
{
    const RoomInfo& room = services_.rooms->At(index);
    row->SetName("room " + std::to_string(index));
    auto text = [row](const char* child) { return row->FindChild(child)->FindComponent<Engine::UI::Text>(); };
    text("name")->SetText(room.name);
    text("number")->SetText("No. " + std::to_string(room.id));
    text("mode")->SetText(room.mode);
    text("seats")->SetText(std::to_string(room.players) + " / " + std::to_string(room.capacity));
    row->FindComponent<Engine::UI::Image>()->SetColor(index % 2 ? Palette::RowAlternate : Palette::Row);
    row->FindComponent<Engine::UI::ClickListener>()->SetOnClick(
        Engine::UI::ClickListener::ClickCallback::FromCallable([this, index](const Engine::UI::ClickArguments&) {
            if (services_.openRoom) services_.openRoom(services_.rooms->At(index));
        }));
}

} // namespace Quill
