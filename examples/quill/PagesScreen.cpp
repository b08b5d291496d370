// The paged view of the story's chapters.
#include "PagesScreen.h"

#include "QuillUi.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CPageScroll.h"

#include <string>

using Engine::UI::UIRectangle;

namespace Quill {

namespace {

// Builds a horizontal scroll view with one coloured page per chapter, a row of bullets and two
// buttons, and hands them all to a page scroll that does the turning. The view's object stays
// inactive while its parts are attached and is activated once the pager has its references. The
// page callback and the reset follow after that. Page numbers from the pager count from 1, while
// the chapter table counts from 0.
struct Chapter {
    const char* title;
    const char* text;
    Engine::Color color;
};

// The order here is the page order. The table must hold ChapterCount entries: more would not
// compile, and fewer would leave null text pointers for the labels and the status line.
const Chapter Chapters[PagesScreen::ChapterCount] = {
    {"第一章 青石镇", "少年在镇口的茶馆里，第一次听说了棋局的传说。", {0.36f, 0.52f, 0.42f, 1}},
    {"第二章 白鹭渡", "渡口的船家只载会下棋的人，一局定一程。", {0.34f, 0.45f, 0.66f, 1}},
    {"第三章 长风山庄", "山庄每年秋天开一次擂台，胜者可以留名石碑。", {0.60f, 0.42f, 0.30f, 1}},
    {"第四章 云梦泽", "大雾里的对局，看不见对手，只听得见落子声。", {0.45f, 0.38f, 0.60f, 1}},
    {"第五章 望月楼", "最后一局在楼顶，月亮升起之前必须分出胜负。", {0.62f, 0.52f, 0.25f, 1}},
};

// The size of the viewport, and so of the visible page.
constexpr Engine::Vector2 PageSize{960, 1200};

} // namespace

void PagesScreen::Build(const ScreenServices& services)
{
    services_ = services;
    Engine::SceneObject* screen = Owner();
    MakeLabel("title", screen, "翻页", 72, {900, 120}, {0, 1000}, Palette::Accent);

    UIRectangle* viewRect = MakeRect("chapters", screen, PageSize, {0, 200});
    // Inactive while it is put together, so that the view and the pager do not start up half
    // configured. It is switched on again near the end of Build.
    viewRect->Owner()->SetActiveSelf(false);
    viewRect->Owner()->AttachComponent<Engine::UI::Image>()->SetColor({0.10f, 0.11f, 0.15f, 0.6f});
    // Clips the neighbouring pages, which lie beside the current one in the same content.
    viewRect->Owner()->AttachComponent<Engine::UI::RectMask>();
    auto* view = viewRect->Owner()->AttachComponent<Engine::UI::ScrollView>();
    view->SetHorizontal(true);
    view->SetVertical(false);
    view->SetInertia(false); // the pager glides onto a page after a release; no fling of the view is wanted
    UIRectangle* content = MakeRect("content", viewRect->Owner());
    content->SetAnchors({0, 0}, {1, 1});
    // With the pivot on the left edge, a content that is made wider grows to the right and the
    // first page keeps its place.
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    view->SetContent(content);
    for (int i = 0; i < ChapterCount; ++i) {
        const Chapter& chapter = Chapters[i];
        UIRectangle* page = MakeRect("chapter " + std::to_string(i + 1), content->Owner(), {100, 100});
        page->SetAnchors({0, 0.5f}, {0, 0.5f}); // the pager sizes and places them
        page->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(chapter.color);
        MakeLabel("title", page->Owner(), chapter.title, 70, {860, 120}, {0, 380}, Palette::Paper);
        Engine::UI::Text* text = MakeLabel("text", page->Owner(), chapter.text, 50, {760, 500}, {0, 0});
        text->SetLineSpacing(1.3f);
        MakeLabel("number", page->Owner(), std::to_string(i + 1) + " / " + std::to_string(ChapterCount), 44, {300, 80},
                  {0, -460}, Palette::Light);
    }

    // bullets: the pager copies the first for every page; its child is the current page's mark
    UIRectangle* bullets = MakeRect("bullets", screen, {600, 60}, {0, -470});
    auto* row = bullets->Owner()->AttachComponent<Engine::UI::HorizontalLayoutGroup>();
    row->SetSpacing(30);
    row->SetChildAlignment(Engine::UI::Alignment::MiddleCenter);
    // Size control and forced expansion are off on both axes, so the bullets keep their 44 x 44
    // and sit close together in the middle. Five of them take 5 x 44 + 4 x 30 = 340 of the row's
    // 600 units.
    row->SetControlChildSize(0, false);
    row->SetControlChildSize(1, false);
    row->SetForceExpandChildren(0, false);
    row->SetForceExpandChildren(1, false);
    Engine::UI::Image* dot = MakePanel("dot", bullets->Owner(), {44, 44}, {}, Palette::Dim);
    MakePanel("on", dot->Owner(), {44, 44}, {}, Palette::Accent);

    // Both buttons get empty handlers because the pager receives their objects below as PrevButton
    // and NextButton.
    Engine::UI::Button* previous = MakeButton("previous", screen, "上一章", {300, 120}, {-300, -620}, Palette::Light,
                                              [] {});
    Engine::UI::Button* next = MakeButton("next", screen, "下一章", {300, 120}, {300, -620}, Palette::Light, [] {});

    auto* pager = viewRect->Owner()->AttachComponent<ZK_UIFramework::UI::CPageScroll>();
    pager->Pagination = bullets->Owner();
    pager->PrevButton = previous->Owner();
    pager->NextButton = next->Owner();
    pager->ItemGap = 0;
    pager->IsItemConstant = true;
    // Activated after the pager's fields are filled in, so it starts with its bullets, buttons and
    // gap known.
    viewRect->Owner()->SetActiveSelf(true);
    // Page 1 reads Chapters[0]. The range check keeps any other number, such as 0, from reading
    // outside the table, and the callback is skipped when no tell is set. It captures this, so the
    // screen must outlive the pager's use of it.
    pager->SetPageChangedCallback(ZK_UIFramework::UI::PageBackFunction::FromCallable([this](int page) {
                                      if (services_.tell && page >= 1 && page <= ChapterCount)
                                          services_.tell(std::string("翻到 ") + Chapters[page - 1].title);
                                  }),
                                  0);
    // Comes after the activation and the callback, so a page change reported from here on reaches
    // the status line.
    pager->ResetData(1, 0);
    pager->AutoTurnPageInterval(6);
}

} // namespace Quill
