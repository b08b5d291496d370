// The hyperlink text: the default pattern's link with its box, colours and underline, a label
// over two lines, links after a wrapped one, clicks through the event system (every link under
// the pointer, the default listener's log line and browser), links that last one build, the
// argument checks, a missing underline glyph, the vertex-list pool, and markup that would make
// the link search run away.
#include "TextFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"
#include "ui/text/HyperlinkParser.h"
#include "ui/text/ObjectPool.h"
#include "ui/text/TextHyperlink.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace TextTest;
using Hyperlink::ClickLinkEvent;
using Hyperlink::LinkInfo;
using Hyperlink::TextHyperlink;

namespace {

// The tag opens at index 4 and is 10 units long, so the label "here" has indices 14 to 17; the
// whole string has 25 units.
constexpr char16_t Markup[] = u"超链接 <a href=x>here</a> 文字";
// The colour the tests expect on the default pattern's label glyphs and on the underline.
constexpr Color32 LinkBlue{75, 122, 247, 255};

// A hyperlink text that lets the tests reach its protected steps.
class OpenHyperlink : public TextHyperlink {
    ENGINE_COMPONENT(OpenHyperlink, "TextTest.OpenHyperlink")
public:
    OpenHyperlink() = default;
    // Forwards to the protected AddLink, so a test can add a link by hand between two builds.
    void AddLinkFor(int32_t startIndex, std::u16string link, std::u16string content,
                    std::shared_ptr<ClickLinkEvent> onClick)
    {
        AddLink(startIndex, std::move(link), std::move(content), std::move(onClick));
    }
    using TextHyperlink::CleanLink;
};

// Every click a listener heard: "link|text".
struct Clicks {
    // Kept in the order of the calls and never emptied here; a test clears it before the next
    // click it wants to judge alone.
    std::vector<std::string> heard;
    void OnClick(const std::string& link, const std::string& text) { heard.push_back(link + "|" + text); }
};

class HyperlinkTest : public TextLoopTest {
protected:
    // The underline quads: the vertices after the text's triangle stream, four per underline.
    static std::vector<UIVertex> UnderlineVertices(Text& text)
    {
        const auto vertices = text.GetCanvasRenderer()->Vertices();
        // Each glyph quad takes CharVertex vertices in the stream, so the underlines begin right
        // after quads * CharVertex.
        const size_t glyphs = text.CachedGenerator().Quads().size() * TextHyperlink::CharVertex;
        // The min keeps the start inside the buffer: if the renderer holds fewer vertices than the
        // quads call for, the result is empty instead of a range past the end.
        return {vertices.begin() + std::ptrdiff_t(std::min(glyphs, vertices.size())), vertices.end()};
    }
    // The U+FFE3 glyph's quad, laid out with the text's settings.
    static GlyphQuad UnderlineGlyph(Text& text)
    {
        // A generator of its own, so the text's cached layout, which the tests read as well, is
        // not replaced.
        Engine::TextGenerator generator;
        generator.Populate(u"\uFFE3", text.GetGenerationSettings(text.Rectangle()->Size()));
        EXPECT_EQ(generator.Quads().size(), 1u);
        // If no quad was made, at(0) throws and the test fails there instead of reading past the
        // vector.
        return generator.Quads().at(0);
    }
    static void ExpectUnderline(const std::vector<UIVertex>& quad, const Rect& box, const GlyphQuad& glyph,
                                const std::string& what)
    {
        ASSERT_EQ(quad.size(), 4u) << what;
        // The underline sticks out 8 units on both sides of the box and hangs 4 below its lower
        // edge, clockwise from the top left. A box over x 10 to 70 with its bottom at -15 gives a
        // quad over x 2 to 78, y -19 to -15.
        const Vector2 corners[4] = {{box.XMin() - 8, box.YMin()},
                                    {box.XMax() + 8, box.YMin()},
                                    {box.XMax() + 8, box.YMin() - 4},
                                    {box.XMin() - 8, box.YMin() - 4}};
        for (int k = 0; k < 4; ++k) {
            ExpectNear(Vector2{quad[size_t(k)].position.x, quad[size_t(k)].position.y}, corners[k],
                       what + ", corner " + std::to_string(k));
            // The glyph's texture corners are compared index by index, so a quad with the right
            // positions but a turned or mirrored texture fails too.
            ExpectNear(Vector2{quad[size_t(k)].uv0.x, quad[size_t(k)].uv0.y}, glyph.Uv[k],
                       what + ", uv " + std::to_string(k));
            EXPECT_EQ(quad[size_t(k)].color, LinkBlue) << what;
        }
    }
};

} // namespace

TEST_F(HyperlinkTest, TheDefaultPatternGivesOneLinkBoxedRecolouredAndUnderlined)
{
    auto* text = MakeText<TextHyperlink>(Markup, {400, 100});
    Frame();

    // An ASSERT, because the reference taken next needs an element to refer to.
    ASSERT_EQ(text->Links().size(), 1u);
    const LinkInfo& link = text->Links()[0];
    EXPECT_EQ(link.StartIndex, 4);
    // 10 units of opening tag, 4 of label and 4 of closing tag: the link covers its markup, not
    // just the visible label.
    EXPECT_EQ(link.Length, 18);
    EXPECT_EQ(link.Link, std::u16string(u"x"));
    EXPECT_EQ(link.Text, std::u16string(u"<a href=x>here</a>"));
    ASSERT_EQ(link.Boxes.size(), 1u);
    ExpectRect(link.Boxes[0], QuadUnion(*text, 14, 17), "the box around the label's glyphs");

    // the triangle stream: six vertices a glyph, the label's four glyphs in the link's colour
    const std::vector<GlyphQuad>& quads = text->CachedGenerator().Quads();
    const auto vertices = text->GetCanvasRenderer()->Vertices();
    // Six vertices for each glyph plus four for the single underline; the loop below relies on
    // this count when it indexes.
    ASSERT_EQ(vertices.size(), quads.size() * 6 + 4);
    for (size_t q = 0; q < quads.size(); ++q) {
        // GlyphQuad::Character is compared with positions in the raw string, markup included,
        // hence 14 to 17 for "here".
        const bool label = quads[q].Character >= 14 && quads[q].Character <= 17;
        for (size_t i = q * 6; i < q * 6 + 6; ++i)
            EXPECT_EQ(vertices[i].color, label ? LinkBlue : Color32(255, 255, 255, 255)) << "glyph " << q;
    }
    ExpectUnderline(UnderlineVertices(*text), link.Boxes[0], UnderlineGlyph(*text), "the underline");
}

TEST_F(HyperlinkTest, ALabelOverTwoLinesGivesABoxAndAnUnderlinePerLine)
{
    // 30 per ideograph: the rectangle holds "说明" and "<a..>看这" on the first line
    auto* text = MakeText<TextHyperlink>(u"说明<a href=y>看这里的公告</a>", {120, 200});
    Frame();
    // Line starts count the markup too: 2 ideographs, 10 units of tag and 2 label characters put
    // the second line at 14, although only four characters are visible before it.
    EXPECT_EQ(LineStarts(*text), (std::vector<int>{0, 14}));
    ASSERT_EQ(text->Links().size(), 1u);
    const std::vector<Rect>& boxes = text->Links()[0].Boxes;
    ASSERT_EQ(boxes.size(), 2u);
    ExpectRect(boxes[0], QuadUnion(*text, 12, 13), "first line");
    ExpectRect(boxes[1], QuadUnion(*text, 14, 17), "second line");
    const std::vector<UIVertex> underlines = UnderlineVertices(*text);
    ASSERT_EQ(underlines.size(), 8u);
    const GlyphQuad glyph = UnderlineGlyph(*text);
    // The underlines follow the order of the boxes, four vertices each, so the first four belong
    // to the first line.
    ExpectUnderline({underlines.begin(), underlines.begin() + 4}, boxes[0], glyph, "first underline");
    ExpectUnderline({underlines.begin() + 4, underlines.end()}, boxes[1], glyph, "second underline");
}

TEST_F(HyperlinkTest, LinksAfterAWrappedLinkKeepTheirBoxesOverTheirOwnGlyphs)
{
    // the first link's label breaks over two lines; every box of every link must lie over its
    // own label's glyphs on that line, whatever the break left behind it
    struct Case {
        const char* what;
        std::u16string content;
        Vector2 size;
        int fontSize;
        float scale;
    } cases[] = {
        {"the notice, at a third of a phone's pixels",
         u"【公告】新赛季今晚开启，规则改动详见 <a href=https://quill.example/season>赛季说明</a>；"
         u"组队与房间的问题请到 <a href=https://quill.example/forum>玩家论坛</a> 留言。",
         {940, 290},
         46,
         1.0f / 3},
        {"a Latin label broken at its space",
         u"See <a href=a>season notes</a> or\tthe <a href=b>forum</a> today.",
         {200, 200},
         30,
         1.0f},
    };
    // the label's first unit and the unit past its last, in the text
    auto labelOf = [](const LinkInfo& link) {
        // The first '>' ends the opening tag and the last '<' begins the closing one. For "<a
        // href=a>season notes</a>" at index 4 these are offsets 9 and 22, so the label is the
        // half-open range 14 to 26.
        return std::pair{link.StartIndex + int(link.Text->find(u'>')) + 1,
                         link.StartIndex + int(link.Text->rfind(u'<'))};
    };
    for (const Case& c : cases) {
        // The canvas is shared by the cases, so each sets its own scale before its text is built.
        canvas->SetScaleFactor(c.scale);
        auto* text = MakeText<TextHyperlink>(c.content, c.size, c.fontSize);
        Clicks clicks;
        text->onClickLink()->AddListener({&clicks, &Clicks::OnClick});
        Frame();
        std::vector<int> lineStarts = LineStarts(*text);
        // The end of the text serves as the start of a line after the last, so each line has an
        // upper bound in the loop below.
        lineStarts.push_back(int(c.content.size()));
        ASSERT_EQ(text->Links().size(), 2u) << c.what;
        // Guards the premise: if the first label fitted on one line, the case would say nothing
        // about links after a wrapped one.
        ASSERT_EQ(text->Links()[0].Boxes.size(), 2u) << c.what << ": the first label wraps";
        for (size_t l = 0; l < 2; ++l) {
            const LinkInfo& link = text->Links()[l];
            const auto [label, labelEnd] = labelOf(link);
            std::vector<Rect> expected;
            for (size_t k = 0; k + 1 < lineStarts.size(); ++k) {
                // Intersects the line with the label; last is inclusive. With lines starting at 0
                // and 21 and a label from 14 to 26, this gives 14 to 20 and 21 to 25. A line
                // without any of the label has first > last and expects no box.
                const int first = std::max(lineStarts[k], label), last = std::min(lineStarts[k + 1], labelEnd) - 1;
                if (first <= last) expected.push_back(QuadUnion(*text, first, last));
            }
            ASSERT_EQ(link.Boxes.size(), expected.size()) << c.what << ", link " << l;
            for (size_t k = 0; k < expected.size(); ++k)
                ExpectRect(link.Boxes[k], expected[k], std::string(c.what) + ", link " + std::to_string(l));
        }
        // a click on the middle of the second label's glyphs reaches the second link alone
        const LinkInfo& second = text->Links()[1];
        const auto [label, labelEnd] = labelOf(second);
        Click(OnScreen(*text, QuadUnion(*text, label, labelEnd - 1).Center()));
        EXPECT_EQ(clicks.heard, (std::vector<std::string>{Engine::Utf16ToUtf8(*second.Link) + "|" +
                                                          Engine::Utf16ToUtf8(*second.Text)}))
            << c.what;
        // The listener holds the address of this round's clicks, so the text goes before that
        // variable does; it also leaves the canvas empty for the next case.
        Engine::DestroyImmediate(text->Owner());
    }
}

TEST_F(HyperlinkTest, AClickFiresEveryLinkUnderThePointerAndTheDefaultListenerOpensTheUrl)
{
    auto* text = MakeText<TextHyperlink>(u"看 <a href=https://example.com/a>here</a> 或 <a href=x>其他</a>",
                                         {600, 100});
    // a second pattern finds "here" again: the click hits both links, in list order
    text->linkRegexPattern.emplace_back("here", Engine::Color::red(), false);
    Clicks clicks;
    text->onClickLink()->AddListener({&clicks, &Clicks::OnClick});
    Frame();
    // Links are listed pattern by pattern: the two the default pattern finds come first, and
    // "here" is last although it stands earlier in the text than the second link.
    ASSERT_EQ(text->Links().size(), 3u);
    EXPECT_FALSE(text->Links()[2].OverwriteColor);
    EXPECT_EQ(text->Links()[2].Link, std::u16string()) << "a pattern without a group gives an empty target";

    Click(OnScreen(*text, text->Links()[0].Boxes[0].Center()));
    EXPECT_EQ(clicks.heard,
              (std::vector<std::string>{"https://example.com/a|<a href=https://example.com/a>here</a>", "|here"}));
    // The click fired two links, but the one with the empty target opened nothing.
    EXPECT_EQ(device->OpenedUrls(), (std::vector<std::string>{"https://example.com/a"}));
    const std::vector<std::string> info = Logged(LogType::Log);
    EXPECT_NE(std::find(info.begin(), info.end(),
                        "超链接信息：https://example.com/a\n<a href=https://example.com/a>here</a>"),
              info.end());
    // The default listener logs the link without a target as well, with nothing after the colon.
    EXPECT_NE(std::find(info.begin(), info.end(), "超链接信息：\nhere"), info.end());

    clicks.heard.clear();
    Click(OnScreen(*text, text->Links()[1].Boxes[0].Center()));
    EXPECT_EQ(clicks.heard, (std::vector<std::string>{"x|<a href=x>其他</a>"}));
    EXPECT_EQ(device->OpenedUrls().size(), 1u) << "\"x\" is no URL the browser is asked to open";

    clicks.heard.clear();
    const Rect box = text->Links()[0].Boxes[0]; // a copy: the next build replaces the boxes
    // One unit right of the box, then one unit above it.
    Click(OnScreen(*text, {box.XMax() + 1, box.Center().y}));
    Click(OnScreen(*text, {box.Center().x, box.YMax() + 1}));
    EXPECT_TRUE(clicks.heard.empty()) << "beside the boxes nothing fires";

    // a text that draws nothing leaves nothing to click
    text->SetText16(u"   ");
    // The links are replaced by a build, so a frame has to run before the list can be empty.
    Frame();
    EXPECT_TRUE(text->Links().empty());
    // Aims at the place where the link was, using the box copied before the text changed.
    Click(OnScreen(*text, box.Center()));
    EXPECT_TRUE(clicks.heard.empty());

    // disabled, the default listener is gone
    text->SetEnabled(false);
    EXPECT_EQ(text->onClickLink()->ListenerCount(), 1u) << "only the test's listener is left";
}

TEST_F(HyperlinkTest, AddedLinksLastOneBuildAndCleanLinkForgetsEveryPattern)
{
    auto* text = MakeText<OpenHyperlink>(Markup, {400, 100});
    Frame();
    auto listener = std::make_shared<ClickLinkEvent>();
    // No frame runs between this call and the checks: the added link is in the list at once,
    // behind the one the pattern found.
    text->AddLinkFor(0, u"t", u"超链", listener);
    ASSERT_EQ(text->Links().size(), 2u);
    EXPECT_EQ(text->Links()[1].Color, Engine::Color::blue());
    EXPECT_TRUE(text->Links()[1].OverwriteColor);
    text->SetMeshDirty();
    Frame();
    EXPECT_EQ(text->Links().size(), 1u) << "the build keeps only what the patterns find";

    const int length = int(std::u16string(Markup).size());
    struct Case {
        int startIndex;
        std::u16string content;
        bool withCallback;
        const char* named;
    } cases[] = {
        {length, u"x", true, "startIndex"},  {-1, u"x", true, "startIndex"}, {0, u"", true, "length"},
        {length - 1, u"xy", true, "length"}, {0, u"x", false, "onClick"},
    };
    for (const Case& c : cases) {
        try {
            text->AddLinkFor(c.startIndex, u"t", c.content, c.withCallback ? listener : nullptr);
            // Reached only when AddLinkFor did not throw.
            ADD_FAILURE() << "no error naming " << c.named;
        } catch (const Engine::ArgumentException& error) {
            // rfind(name, 0) looks only at position 0, so the message has to begin with the
            // argument's name.
            EXPECT_EQ(std::string(error.what()).rfind(c.named, 0), 0u) << "named first: " << error.what();
            // Only the absent callback may raise the null variant; the range errors must be plain
            // argument exceptions. The handler catches both through the base type.
            EXPECT_EQ(dynamic_cast<const Engine::ArgumentNullException*>(&error) != nullptr,
                      std::string(c.named) == "onClick");
        }
    }
    EXPECT_EQ(text->Links().size(), 1u) << "a refused link is not added";

    text->CleanLink();
    EXPECT_TRUE(text->Links().empty());
    // CleanLink emptied the list at once; this second build shows that the patterns are gone too,
    // since a remaining one would find the link again.
    text->SetMeshDirty();
    Frame();
    EXPECT_TRUE(text->Links().empty()) << "without patterns nothing is found again";
    EXPECT_TRUE(text->linkRegexPattern.empty());
}

TEST_F(HyperlinkTest, WithoutASingleUnderlineGlyphNoLineIsDrawnAndTheLinkStillWorks)
{
    // The line needs exactly one glyph to stretch, so both an empty string and two characters
    // leave it out.
    for (std::u16string underline : {u"", u"\uFFE3\uFFE3"}) {
        auto* text = MakeText<TextHyperlink>(Markup, {400, 100});
        // Set before the first frame, so no build has used the default underline yet.
        text->underline = underline;
        Frame();
        ASSERT_EQ(text->Links().size(), 1u);
        EXPECT_EQ(text->Links()[0].Boxes.size(), 1u);
        EXPECT_TRUE(UnderlineVertices(*text).empty()) << underline.size() << " underline characters";
        Engine::DestroyImmediate(text->Owner());
    }
}

TEST_F(HyperlinkTest, ThePoolLendsTheSameListToEveryBuildAndLogsARepeatedRelease)
{
    auto& pool = TextHyperlink::UIVerticesPool;
    auto* text = MakeText<TextHyperlink>(Markup, {400, 100});
    Frame();
    // The pool belongs to the class and may already hold lists from other texts, so the count
    // after the first build is the baseline, not a fixed number.
    const int made = pool.Count();
    for (int i = 0; i < 5; ++i) {
        text->SetMeshDirty();
        Frame();
    }
    EXPECT_EQ(pool.Count(), made) << "builds borrow, they do not make lists";
    // Nothing is still on loan between frames: each build gave back what it borrowed.
    EXPECT_EQ(pool.UsedCount(), 0);

    // A pool of its own, with no first callback and a second one that clears the list on release,
    // keeps the shared pool's counts out of this part.
    Hyperlink::ObjectPool<std::vector<int>> ints(nullptr, [](std::vector<int>& list) { list.clear(); });
    auto list = ints.Get();
    list->push_back(7);
    ints.Release(list);
    EXPECT_TRUE(list->empty()) << "the release action ran";
    EXPECT_TRUE(Logged(LogType::Error).empty());
    ints.Release(list);
    EXPECT_EQ(Logged(LogType::Error), (std::vector<std::string>{"试图归还已经归还的对象。"}));
    EXPECT_EQ(ints.Count(), 1);
    // The repeated release is logged and still adds an entry: one list was made, yet two count as
    // unused, and the next Get hands out that same list.
    EXPECT_EQ(ints.UnusedCount(), 2);
    EXPECT_EQ(ints.Get(), list);
}

TEST_F(HyperlinkTest, UnclosedLinkMarkupStopsTheSearchWithinItsBudget)
{
    // from every unclosed "<a href=x>" the lazy label would scan to the end of the text: work
    // that grows with the square of the text unless the search is bounded
    std::u16string hostile = u"<a href=y>ok</a>";
    // 5000 tags of 10 units make 50,000 units. Scanning from each tag to the end would take about
    // 5000 * 25,000 = 125 million steps.
    for (int i = 0; i < 5000; ++i) hostile += u"<a href=x>";
    hostile += u"字";
    auto* text = MakeText<TextHyperlink>(hostile, {400, 100});
    Frame();
    ASSERT_EQ(text->Links().size(), 1u) << "the link before the hostile part is kept";
    EXPECT_EQ(text->Links()[0].Link, std::u16string(u"y"));
    std::vector<std::string> warnings = Logged(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Link search stopped early"), std::string::npos);
    text->SetMeshDirty();
    Frame();
    // Logged returns the whole record, so a size of 1 means that the second build of the same text
    // added no warning.
    EXPECT_EQ(Logged(LogType::Warning).size(), 1u) << "warned once per text";

    Hyperlink::HyperlinkParser parser;
    Hyperlink::ParseResult result;
    // The parser is called directly with the text's own patterns, because the Stopped flag is read
    // from the result.
    parser.Parse(hostile, text->linkRegexPattern, result);
    EXPECT_TRUE(result.Stopped);
    // The same parser and result are used again: Parse has to reset the flag and replace the
    // links, or the stop and the link of the long text would show up here.
    parser.Parse(Markup, text->linkRegexPattern, result);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(result.Links.size(), 1u);
}
