// Punctuation-aware wrapping: a width that puts "，" at a line start does so without the wrapper;
// with it, no line begins with a no-start character, the rewritten text ends with U+3000, the
// text from outside is kept and restored after a screen resize, a run of marks moves with one
// ordinary character, spaces become no-break spaces; the fitting text with every punctuation
// class, and a line after a line feed of the text's own left alone.
#include "TextFixture.h"

#include "ui/text/TextSymbolFit.h"
#include "ui/text/TextSymbolWrap.h"

#include "platform/core/TextEncoding.h"

using namespace TextTest;
using ZK_UIFramework::UI::TextSymbolFit;
using ZK_UIFramework::UI::TextSymbolWrap;

namespace {

class SymbolWrapTest : public TextLoopTest {
protected:
    // A text that stretches over the canvas's width (so over the screen's), 640 high.
    Text* MakeScreenWideText(std::u16string content)
    {
        auto* text = MakeText<Text>(std::move(content), {0, 640});
        text->Rectangle()->SetAnchors({0, 0.5f}, {1, 0.5f});
        return text;
    }
    static bool AnyLineStartsWith(Text& text, std::u16string_view marks)
    {
        const std::u16string& content = text.GetText16();
        for (size_t i = 1; i < text.Lines().size(); ++i) {
            const size_t at = size_t(text.Lines()[i].FirstCharacter);
            if (at < content.size() && marks.find(content[at]) != std::u16string_view::npos) return true;
        }
        return false;
    }
};

constexpr char16_t NoStart[] = u"，。?？！!…\u00A0";

} // namespace

TEST_F(SymbolWrapTest, ALineThatWouldBeginWithPunctuationTakesTheCharacterBeforeIt)
{
    device->SetScreenSize(150, 640); // five ideographs a line at size 30
    const std::u16string given = u"一二三四五，六七";
    Text* text = MakeScreenWideText(given);
    Frame();
    EXPECT_EQ(LineStarts(*text), (std::vector<int>{0, 5})) << "plain wrapping puts the comma first on line 2";
    EXPECT_EQ(text->GetText16()[5], u'，');

    auto* wrap = text->Owner()->AttachComponent<TextSymbolWrap>();
    RunFor(1.0);
    EXPECT_EQ(text->GetText16(), u"一二三四\n五，六七\u3000");
    EXPECT_FALSE(AnyLineStartsWith(*text, NoStart));
    EXPECT_EQ(wrap->OriginalText(), given);
    EXPECT_FALSE(wrap->IsReplacing()) << "stable: no pass waits";

    // a wider screen: the text from outside again, laid out for the new width, needs nothing
    device->SetScreenSize(180, 640);
    RunFor(1.0);
    EXPECT_EQ(text->GetText16(), given);
    device->SetScreenSize(150, 640);
    RunFor(1.0);
    EXPECT_EQ(text->GetText16(), u"一二三四\n五，六七\u3000") << "and corrected again after the next resize";
}

TEST_F(SymbolWrapTest, RunsOfMarksMarkedTextsAndSpacesFollowTheirRules)
{
    device->SetScreenSize(90, 640); // three ideographs a line
    struct Case {
        const char* name;
        std::u16string given;
        std::u16string corrected;
        bool setBeforeEnable;
    } cases[] = {
        {"a run of marks moves with one character", u"一二三！？四", u"一二\n三！？四\u3000", false},
        {"a text that ends with the marker gets no second one", u"一二三，四\u3000", u"一二\n三，四\u3000", false},
        {"a line after an own line feed gets one more, then is left", u"一\n，二", u"一\n\n，二\u3000", false},
        {"spaces become no-break spaces and may not start a line", u"ab cd ef gh", u"ab\u00A0cd\u00A0ef\u00A0gh", true},
    };
    for (const Case& c : cases) {
        Text* text = MakeScreenWideText(c.given);
        Frame();
        SceneObject* object = text->Owner();
        if (c.setBeforeEnable) {
            object->SetActiveSelf(false);
            object->AttachComponent<TextSymbolWrap>()->textCom = text;
            object->SetActiveSelf(true);
        } else {
            object->AttachComponent<TextSymbolWrap>();
        }
        RunFor(1.0);
        EXPECT_EQ(Engine::Utf16ToUtf8(text->GetText16()), Engine::Utf16ToUtf8(c.corrected)) << c.name;
        if (c.given.back() == u'\u3000') {
            EXPECT_EQ(object->FindComponent<TextSymbolWrap>()->OriginalText(), std::nullopt) << c.name;
        }
        Engine::DestroyImmediate(object);
    }
}

TEST_F(SymbolWrapTest, TheFittingTextTakesEveryPunctuationClassAndLeavesOwnLineFeedsAlone)
{
    struct Case {
        const char* name;
        std::u16string given;
        std::u16string corrected;
    } cases[] = {
        {"an ASCII comma", u"一二三,四", u"一二\n三,四"},
        {"a full stop and a closing bracket", u"一二三.)四", u"一二\n三.)四"},
        {"nothing to do", u"一二三四", u"一二三四"},
        {"a line feed of the text's own before the mark", u"一二三\n，四", u"一二三\n，四"},
    };
    for (const Case& c : cases) {
        auto* text = MakeText<TextSymbolFit>(c.given, {90, 640});
        RunFor(0.5);
        EXPECT_EQ(Engine::Utf16ToUtf8(text->GetText16()), Engine::Utf16ToUtf8(c.corrected)) << c.name;
        EXPECT_FALSE(text->IsMeshDirty()) << c.name << ": the corrections have come to rest";
        Engine::DestroyImmediate(text->Owner());
    }
    EXPECT_TRUE(Logged(LogType::Error).empty());
}
