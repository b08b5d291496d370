// Vertical text: the columns' places for a table of texts (full columns, line feeds, spaces, other
// font sizes), and a rectangle too short for one character, which leaves the mesh as it was.
#include "TextFixture.h"

#include "ui/text/CVerticalText.h"

#include "platform/font/TextGeneratorSettings.h"

using namespace TextTest;
using ZK_UIFramework::UI::CVerticalText;

namespace {

class VerticalTextTest : public TextLoopTest {
protected:
    // The centre of every quad of the mesh (the midpoint of its corners 0 and 2).
    static std::vector<Vector2> Centres(Text& text)
    {
        std::vector<Vector2> centres;
        const auto vertices = text.GetCanvasRenderer()->Vertices();
        for (size_t i = 0; i + 3 < vertices.size(); i += 4)
            centres.push_back({(vertices[i].position.x + vertices[i + 2].position.x) * 0.5f,
                               (vertices[i].position.y + vertices[i + 2].position.y) * 0.5f});
        return centres;
    }
};

} // namespace

TEST_F(VerticalTextTest, CharactersGoDownTheRightmostColumnAndLineFeedsStartNewOnes)
{
    // 100 x 200 at size 30, line spacing 1: six characters a column, the first centred at
    // (35, 85), the next ones 30 lower, columns 30 apart to the left
    struct Case {
        const char* name;
        std::u16string text;
        int fontSize;
        std::vector<Vector2> centres;
    } cases[] = {
        {"seven characters",
         u"一二三四五六七",
         30,
         {{35, 85}, {35, 55}, {35, 25}, {35, -5}, {35, -35}, {35, -65}, {5, 85}}},
        {"a line feed ends a column early", u"一二\n三", 30, {{35, 85}, {35, 55}, {5, 85}}},
        {"two line feeds leave a column empty", u"一\n\n二", 30, {{35, 85}, {-25, 85}}},
        {"a line feed right after a full column leaves one empty",
         u"一二三四五六\n七",
         30,
         {{35, 85}, {35, 55}, {35, 25}, {35, -5}, {35, -35}, {35, -65}, {-25, 85}}},
        {"a space takes a cell of its own", u"一 二", 30, {{35, 85}, {35, 25}}},
        {"tags take none", u"一<color=red>二</color>", 30, {{35, 85}, {35, 55}}},
        // 200 / 26 = 7 a column; 25 div 2 = 12
        {"size 25",
         u"一二三四五六七八",
         25,
         {{38, 88}, {38, 63}, {38, 38}, {38, 13}, {38, -12}, {38, -37}, {38, -62}, {13, 88}}},
    };
    for (const Case& c : cases) {
        auto* text = MakeText<Text>(c.text, {100, 200}, c.fontSize);
        text->SetVerticalOverflow(Engine::VerticalWrap::Overflow);
        text->Owner()->AttachComponent<CVerticalText>();
        Frame();
        ExpectPoints(Centres(*text), c.centres, c.name);
        Engine::DestroyImmediate(text->Owner());
    }
}

TEST_F(VerticalTextTest, ARectangleTooShortForOneCharacterLeavesTheMeshAsItWas)
{
    auto* text = MakeText<Text>(u"一二三", {100, 20}, 30);
    text->SetVerticalOverflow(Engine::VerticalWrap::Overflow);
    Frame();
    const std::vector<Vector2> plain = Centres(*text);
    ASSERT_EQ(plain.size(), 3u);
    auto* vertical = text->Owner()->AttachComponent<CVerticalText>();
    Frame();
    ExpectPoints(Centres(*text), plain, "rows = floor(20 / 31) = 0");
    EXPECT_FLOAT_EQ(vertical->xOffset, 35.0f) << "the offsets are still worked out";

    text->Rectangle()->SetSizeDelta({100, 31});
    Frame();
    ExpectPoints(Centres(*text), {{35, 0.5f}, {5, 0.5f}, {-25, 0.5f}}, "one character a column");
}
