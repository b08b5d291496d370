// The circular selector of heroes.
#include "SelectorScreen.h"

#include "QuillUi.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/widgets/CCircleScroll.h"

#include <string>

using Engine::UI::UIRectangle;

namespace Quill {

namespace {

// Lays out a fixed table of heroes as coloured cards in a horizontal scroll view and puts the
// circular scroller on that view. Build wires the scroller to the compass and to Picked, the first
// frame centres the middle hero, and the end of a drag reports an index that Picked turns into a
// message through the tell service. The table's order is the cards' order, so an index from the
// wheel also selects the hero's entry.
struct Hero {
    const char* name;
    const char* role;
    Engine::Color color;
};

const Hero Heroes[SelectorScreen::HeroCount] = {
    {"墨客", "谋士", {0.36f, 0.42f, 0.62f, 1}}, {"青衣", "剑客", {0.30f, 0.58f, 0.52f, 1}},
    {"渔翁", "隐者", {0.55f, 0.50f, 0.34f, 1}}, {"画师", "奇才", {0.62f, 0.40f, 0.48f, 1}},
    {"棋圣", "宗师", {0.72f, 0.55f, 0.22f, 1}}, {"琴师", "乐者", {0.44f, 0.36f, 0.62f, 1}},
    {"游侠", "剑客", {0.28f, 0.50f, 0.36f, 1}}, {"药师", "医者", {0.50f, 0.60f, 0.30f, 1}},
    {"书生", "谋士", {0.58f, 0.38f, 0.30f, 1}},
};

// The 240 wide labels leave 10 units free on each side of a card, and about four cards fit side by
// side in the 1080 wide view.
constexpr float HeroWidth = 260;

} // namespace

void SelectorScreen::Build(const ScreenServices& services)
{
    services_ = services;
    Engine::SceneObject* screen = Owner();
    MakeLabel("title", screen, "转盘：选择英雄", 72, {900, 120}, {0, 1000}, Palette::Accent);

    // the compass turns with the wheel
    Engine::UI::Image* compass = MakePanel("compass", screen, {220, 220}, {0, 640}, Palette::Panel);
    // The needle is a child of the compass, so it turns along when the wheel rotates the compass.
    MakePanel("needle", compass->Owner(), {30, 200}, {}, Palette::Accent);

    UIRectangle* viewRect = MakeRect("wheel", screen, {1080, 560}, {0, 150});
    auto* view = viewRect->Owner()->AttachComponent<Engine::UI::ScrollView>();
    view->SetVertical(false);
    view->SetInertia(false); // the wheel glides a hero to the middle itself
    UIRectangle* row = MakeRect("row", viewRect->Owner());
    view->SetContent(row);
    for (int i = 0; i < HeroCount; ++i) {
        const Hero& hero = Heroes[i];
        UIRectangle* item = MakeRect(std::string("hero ") + hero.name, row->Owner(), {HeroWidth, 360});
        item->SetAnchors({0, 0.5f}, {0, 0.5f});
        item->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(hero.color);
        MakeLabel("name", item->Owner(), hero.name, 64, {240, 100}, {0, 60}, Palette::Paper);
        MakeLabel("role", item->Owner(), hero.role, 40, {240, 70}, {0, -60}, Palette::Light);
        // The scroller defines this name, so the object must carry exactly it. It is created after
        // the labels to lie over them.
        UIRectangle* mask = MakeRect(ZK_UIFramework::UI::CCircleScroll::s_MaskName, item->Owner());
        Stretch(mask);
        auto* shade = mask->Owner()->AttachComponent<Engine::UI::Image>();
        // Starts fully transparent, so a card shows its plain colours until the shade is changed.
        shade->SetColor({0, 0, 0, 0});
        shade->SetRaycastTarget(false);
    }
    // Attached once the content and all the cards exist.
    auto* wheel = viewRect->Owner()->AttachComponent<ZK_UIFramework::UI::CCircleScroll>();
    wheel->needMask = true;
    wheel->offsetY = 60;
    wheel->RotateGO = compass->Owner()->GetTransform();
    wheel->dragEndCB = Engine::Callback<void(int)>::FromCallable([this](int index) { Picked(index); });
    wheel_ = wheel;
}

void SelectorScreen::OnFirstFrame()
{
    // 9 / 2 is 4, the fifth card, with four heroes on either side.
    if (wheel_) wheel_->CenterOnChild(HeroCount / 2);
}

void SelectorScreen::Picked(int index)
{
    // Guards the table lookup below against an index outside 0 to 8. Index 0 reports 墨客 with the
    // role 谋士.
    if (index < 0 || index >= HeroCount || !services_.tell) return;
    services_.tell(std::string("选中英雄：") + Heroes[index].name + "（" + Heroes[index].role + "）");
}

} // namespace Quill
