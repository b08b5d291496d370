// The screen of texts.
#include "TextScreen.h"

#include "QuillUi.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/text/CVerticalText.h"
#include "ui/text/TextHyperlink.h"
#include "ui/text/TextSymbolWrap.h"

namespace Quill {

namespace {

// Fills one screen with three text blocks, each a text on its own panel with a different helper
// component: links for the notice, line wrapping for the rules and vertical columns for the poem.
// The texts are constants, and only the notice reacts to input: a click on a link passes its
// target and matched text to a listener, which strips the tags with ShownWords and sends the line
// to the tell service.
const char* const Notice = "【公告】新赛季今晚开启，详见 <a href=https://quill.example/season>赛季说明</a>；"
                           "组队与房间的问题请到 <a href=https://quill.example/forum>玩家论坛</a> 留言。";

const char* const Paragraphs = "棋局开始前，每位玩家各取七枚棋子，依次落子。落子后不得悔棋，超时视为放弃本回合。"
                               "同一房间最多八人，满员后自动开局，观战者不计入座位。\n"
                               "断线的玩家在三十秒内重连，可以继续原来的对局；超过时限，由系统代为托管，直到本局结束。";

// The words a link shows: its match without the tags around them.
std::string ShownWords(const std::string& match)
{
    // Takes the first '>' and the last '<', so <a href=x>论坛</a> gives 论坛. A match without both
    // marks in that order comes back whole.
    const size_t open = match.find('>'), close = match.rfind('<');
    return open != std::string::npos && close != std::string::npos && close > open
               ? match.substr(open + 1, close - open - 1)
               : match;
}

const char* const Poem = "静夜思\n床前明月光\n疑是地上霜\n举头望明月\n低头思故乡";

} // namespace

void TextScreen::Build(const ScreenServices& services)
{
    services_ = services;
    Engine::SceneObject* screen = Owner();
    MakeLabel("title", screen, "文字", 72, {900, 120}, {0, 1000}, Palette::Accent);

    MakePanel("notice panel", screen, {1000, 330}, {0, 760}, Palette::Panel);
    // Starts from a bare rectangle, because the hyperlink component is itself the text; MakeLabel
    // would add a second one.
    auto* notice =
        MakeRect("notice", screen, {940, 290}, {0, 760})->Owner()->AttachComponent<Hyperlink::TextHyperlink>();
    notice->SetFontSize(46);
    notice->SetLineSpacing(1.2f);
    notice->SetColor(Palette::Light);
    notice->SetText(Notice);
    notice->onClickLink()->AddListener(
        Hyperlink::ClickLinkEvent::Listener::FromCallable([this](const std::string& target, const std::string& text) {
            // The tell service may be empty, in which case a click does nothing.
            if (services_.tell) services_.tell("链接「" + ShownWords(text) + "」→ " + target);
        }));

    MakePanel("rules panel", screen, {620, 1180}, {-180, 0}, Palette::Panel);
    // Created empty; the paragraphs are set only after the wrapping component is attached.
    Engine::UI::Text* rules = MakeLabel("rules", screen, "", 44, {560, 1120}, {-180, 0});
    rules->SetAlignment(Engine::TextAlignment::UpperLeft);
    rules->SetLineSpacing(1.25f);
    rules->Owner()->AttachComponent<ZK_UIFramework::UI::TextSymbolWrap>();
    rules->SetText(Paragraphs);

    // The panels stand side by side: the rules span -490 to 130 and the poem 160 to 500, which
    // leaves a gap of 30.
    MakePanel("poem panel", screen, {340, 1180}, {330, 0}, Palette::Panel);
    Engine::UI::Text* poem = MakeLabel("poem", screen, Poem, 56, {300, 1100}, {330, 0}, Palette::Paper);
    poem->SetAlignment(Engine::TextAlignment::UpperLeft);
    poem->Owner()->AttachComponent<ZK_UIFramework::UI::CVerticalText>()->spacing = 1.3f;
}

} // namespace Quill
