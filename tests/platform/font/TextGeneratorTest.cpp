// The text generator with the real default font: the quad policy, line breaks for a table of
// widths, the no-break space, alignment and pivot, line spacing and truncation, best fit, rich
// colour, size and style, characters, and the preferred size.
#include "platform/font/TextGenerator.h"
#include "platform/core/TextEncoding.h"
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Loads the default font once for the whole suite, while each test gets fresh settings and a fresh
// generator. Tests change the settings they care about, populate, and read the result from the
// generator.
class TextGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = Font::LoadDefault(); }
    // Releases the fixture's hold on the font when the suite ends instead of at program exit.
    static void TearDownTestSuite() { font_.reset(); }

    void SetUp() override
    {
        settings.Font = font_;
        settings.FontSize = 30;
        settings.Extents = {400, 200};
        settings.Pivot = {0, 1}; // origin at the top-left corner: x 0..400, y -200..0
    }

    // The source index behind each quad, in quad order. Comparing this list shows both which code
    // units are drawn and that none is out of place.
    std::vector<int> QuadCharacters() const
    {
        std::vector<int> characters;
        for (const GlyphQuad& quad : generator.Quads()) characters.push_back(quad.Character);
        return characters;
    }
    // The source index at which each line starts. Tags count in these indices although they show
    // nothing.
    std::vector<int> LineStarts() const
    {
        std::vector<int> starts;
        for (const GeneratedLine& line : generator.Lines()) starts.push_back(line.FirstCharacter);
        return starts;
    }

    static std::shared_ptr<Font> font_;
    TextGeneratorSettings settings;
    TextGenerator generator;
};

// A static data member that is not inline needs this one definition outside its class.
std::shared_ptr<Font> TextGeneratorTest::font_;

// Source indices used below: the ideographs are 0 to 2, the opening tag 4 to 13, "here" 14 to 17,
// the closing tag 18 to 21, and the last two ideographs 23 and 24.
constexpr char16_t Link[] = u"超链接 <a href=x>here</a> 文字";

} // namespace

TEST_F(TextGeneratorTest, QuadsSkipTagsSpacesTabsAndLineFeedsAndCoverEveryOtherCodeUnitInOrder)
{
    // quadCharacters holds indices into the source text, not counts of shown characters. In the
    // tab row the letters stand at 0, 2, 4 and 6, with the tab, the line feed and the space
    // between them.
    struct Case {
        const char* name;
        std::u16string text;
        bool richText;
        std::vector<int> quadCharacters;
    } cases[] = {
        {"the link markup", Link, true, {0, 1, 2, 14, 15, 16, 17, 23, 24}},
        {"the link markup without rich text", u"a <b>", false, {0, 2, 3, 4}},
        {"no-break and ideographic spaces", u"a\u00A0b\u3000c", true, {0, 1, 2, 3, 4}},
        {"tab and line feed", u"a\tb\nc d", true, {0, 2, 4, 6}},
        {"unknown and unclosed tags", u"<foo>x</foo>a<b", true, {5, 12, 13, 14}},
        {"a surrogate pair and a lone surrogate", u"x\U0001F600y\xD800", true, {0, 1, 2, 3, 4}},
        {"a line feed at the end", u"ab\n", true, {0, 1}},
        {"the FPS counter's colour tag", u"<color=#00ff00>30 FPS</color>", true, {15, 16, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        settings.RichText = c.richText;
        ASSERT_TRUE(generator.Populate(c.text, settings)) << c.name;
        EXPECT_EQ(QuadCharacters(), c.quadCharacters) << c.name;
        ASSERT_EQ(generator.Characters().size(), c.text.size()) << c.name;
        // The link has to hold in both directions: a quad names its code unit, and that code
        // unit's entry names the quad.
        for (size_t q = 0; q < generator.Quads().size(); ++q)
            EXPECT_EQ(generator.Characters()[size_t(generator.Quads()[q].Character)].Quad, int(q)) << c.name;
    }

    // the second half of the pair has an empty quad; the lone surrogate draws a glyph
    settings.RichText = true;
    generator.Populate(u"x\U0001F600y\xD800", settings);
    const GlyphQuad& second = generator.Quads()[2];
    // Four equal corners make a quad without area. It keeps one quad for each half of the pair but
    // draws nothing.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(second.Position[k], second.Position[0]);
    EXPECT_GT(generator.Quads()[4].Position[1].x, generator.Quads()[4].Position[0].x);
}

TEST_F(TextGeneratorTest, TheUnderlineCharacterAloneGivesExactlyOneQuad)
{
    // The second rectangle is 5 wide, far less than the glyph at size 30. Wrapping must still put
    // one character on a line, not drop it.
    for (Vector2 extents : {Vector2{400, 200}, Vector2{5, 200}}) {
        settings.Extents = extents;
        TextGenerator fresh;
        ASSERT_TRUE(fresh.Populate(u"\uFFE3", settings));
        ASSERT_EQ(fresh.Quads().size(), 1u) << "4 vertices, also in a rectangle narrower than the glyph";
        const GlyphQuad& quad = fresh.Quads()[0];
        EXPECT_LT(quad.Uv[0].x, quad.Uv[2].x) << "it samples the glyph's own texels";
        EXPECT_LT(quad.Uv[0].y, quad.Uv[2].y);
        // Corners go around the rectangle: 0 and 2 are opposite, 1 shares its x with 2 and its y
        // with 0, and 3 the reverse.
        EXPECT_EQ(quad.Uv[1], (Vector2{quad.Uv[2].x, quad.Uv[0].y}));
        EXPECT_EQ(quad.Uv[3], (Vector2{quad.Uv[0].x, quad.Uv[2].y}));
    }
}

TEST_F(TextGeneratorTest, LinesBreakAtSpacesAndBetweenIdeographsForATableOfWidths)
{
    // at size 30: each ideograph 30 wide, a space 6.72, "here" 62.76
    struct Case {
        // The whole text is 226.2 wide, so 227 holds it and 200 does not. At 100, "here", a space
        // and one ideograph take 99.48 and share a line. At 60, "here" with its 62.76 is itself
        // too wide and is cut before its last letter, index 17.
        float width;
        std::vector<int> starts;
    } cases[] = {
        {400, {0}},
        {227, {0}},
        {200, {0, 24}},
        {100, {0, 14, 24}},
        {60, {0, 2, 14, 17, 24}},
        {30, {0, 1, 2, 14, 15, 17, 23, 24}},
        {1, {0, 1, 2, 14, 15, 16, 17, 23, 24}},
    };
    for (const Case& c : cases) {
        settings.Extents = {c.width, 1000};
        generator.Populate(Link, settings);
        EXPECT_EQ(LineStarts(), c.starts) << "width " << c.width;
        EXPECT_EQ(generator.Quads().size(), 9u) << "wrapping moves quads, it never drops or adds any";
    }

    // ICU's opportunities besides spaces: after a hyphen, not inside a word
    settings.Extents = {generator.PreferredWidth(u"well-kn", settings), 1000};
    generator.Populate(u"well-known", settings);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 5}));

    // A width of 1 forces a cut after each character, so a pair of code units has to move as one:
    // the starts step by 2, 2 and 1.
    settings.Extents = {1, 1000};
    generator.Populate(u"\U0001F600\U0001F600\u00E9\U0001F600", settings);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 2, 4, 5})) << "a cut never splits a surrogate pair";

    settings.HorizontalOverflow = HorizontalWrap::Overflow;
    // The width is far too small for the first line, which shows that it plays no part once
    // overflow is set. The second line feed, index 9, is an empty line of its own.
    settings.Extents = {30, 1000};
    generator.Populate(u"超链接 here\n\n文字", settings);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 9, 10})) << "overflow: only line feeds break, empty lines count";
}

TEST_F(TextGeneratorTest, PunctuationMayStartALine)
{
    for (std::u16string mark : {u"，", u"。", u"！", u"…", u"?"}) {
        std::u16string text = u"一二三" + mark + u"四";
        // 90 is exactly three ideographs at size 30, so the mark does not fit. It starts the next
        // line at index 3 alone and does not pull the ideograph before it along.
        settings.Extents = {90, 1000};
        generator.Populate(text, settings);
        EXPECT_EQ(LineStarts(), (std::vector<int>{0, 3})) << Utf16ToUtf8(mark);
    }
}

TEST_F(TextGeneratorTest, ANoBreakSpaceNeverBreaksAtAnyWidth)
{
    std::u16string withSpaces = u"aaaa bbbb cc文字 dd";
    std::u16string noBreak = u"aaaa\u00A0bbbb\u00A0cc文\u00A0字\u00A0dd";
    bool spacesBroke = false;
    // Small steps of width bring the line end to many different places in the text, next to and
    // between the no-break spaces.
    for (float width = 10; width <= 260; width += 2.5f) {
        settings.Extents = {width, 1000};
        generator.Populate(withSpaces, settings);
        // Starts at the second line: the first begins at index 0 and has no character before it to
        // look at.
        for (size_t i = 1; i < generator.Lines().size(); ++i)
            if (withSpaces[size_t(generator.Lines()[i].FirstCharacter) - 1] == u' ') spacesBroke = true;

        generator.Populate(noBreak, settings);
        // A break beside a no-break space would show in one of two ways: the space starts a line,
        // or it is the last character of the line before. Both are checked.
        for (size_t i = 1; i < generator.Lines().size(); ++i) {
            size_t start = size_t(generator.Lines()[i].FirstCharacter);
            EXPECT_NE(noBreak[start], u'\u00A0') << "width " << width;
            EXPECT_NE(noBreak[start - 1], u'\u00A0') << "width " << width;
        }
    }
    // Without this control the test would also pass if the chosen widths caused no breaks at
    // spaces at all.
    EXPECT_TRUE(spacesBroke) << "the same widths do break at ordinary spaces";
}

TEST_F(TextGeneratorTest, AlignmentAndPivotPlaceTheBlockInTheRectangle)
{
    const float W = 200, H = 100;
    settings.Extents = {W, H};
    settings.Pivot = {0, 0};
    // Measured once, before the table: the size of the line does not depend on pivot or alignment,
    // so the expected positions can be worked out from it.
    generator.Populate(u"abc", settings);
    const float lineWidth = generator.Lines()[0].Width;
    const float lineHeight = generator.Lines()[0].Height;
    ASSERT_GT(lineWidth, 0);
    EXPECT_FLOAT_EQ(lineHeight, font_->LineHeight(30));

    struct Case {
        TextAlignment alignment;
        float xShare; // of the free width to the left of the line
        float yShare; // of the free height above the block
    } cases[] = {
        {TextAlignment::UpperLeft, 0, 0},          {TextAlignment::UpperCenter, 0.5f, 0},
        {TextAlignment::UpperRight, 1, 0},         {TextAlignment::MiddleLeft, 0, 0.5f},
        {TextAlignment::MiddleCenter, 0.5f, 0.5f}, {TextAlignment::MiddleRight, 1, 0.5f},
        {TextAlignment::LowerLeft, 0, 1},          {TextAlignment::LowerCenter, 0.5f, 1},
        {TextAlignment::LowerRight, 1, 1},
    };
    for (Vector2 pivot : {Vector2{0, 0}, Vector2{0.5f, 0.5f}, Vector2{1, 1}, Vector2{0.25f, 0.75f}}) {
        for (const Case& c : cases) {
            settings.Pivot = pivot;
            settings.Alignment = c.alignment;
            generator.Populate(u"abc", settings);
            // The pivot is the origin and y points up. Pivot (0.25, 0.75) in a rectangle of 200 x
            // 100 puts the left edge at -50 and the top at 25.
            float left = -pivot.x * W, top = (1 - pivot.y) * H;
            float x = left + (W - lineWidth) * c.xShare;
            // The free height is shared out like the free width. With MiddleCenter and pivot (0.5,
            // 0.5) the top is 50 - (100 - h) / 2 = h / 2, so the block is centred on the origin.
            float y = top - (H - lineHeight) * c.yShare;
            EXPECT_NEAR(generator.Characters()[0].Cursor.x, x, 1e-3)
                << int(c.alignment) << " pivot " << pivot.ToString();
            EXPECT_NEAR(generator.Lines()[0].Top, y, 1e-3) << int(c.alignment) << " pivot " << pivot.ToString();
            EXPECT_NEAR(generator.Characters()[0].Cursor.y, y, 1e-3);
            // the glyphs lie inside the line's box, within a pixel of rounding
            for (const GlyphQuad& quad : generator.Quads()) {
                EXPECT_GE(quad.Position[0].x, x - 1);
                EXPECT_LE(quad.Position[2].x, x + lineWidth + 1);
                EXPECT_LE(quad.Position[0].y, y + 1);
                EXPECT_GE(quad.Position[2].y, y - lineHeight - 1);
            }
        }
    }
}

TEST_F(TextGeneratorTest, ScaleFactorGivesPixelsOfTheScaledRectangle)
{
    settings.Extents = {100, 50};
    settings.Pivot = {0.5f, 0.5f};
    settings.Alignment = TextAlignment::UpperLeft;
    // The rectangle of 100 x 50 becomes 200 x 100 pixels. With the pivot in the centre, the left
    // edge is at -100 and the top at 50, which are the positions expected below.
    settings.ScaleFactor = 2;
    generator.Populate(u"ab", settings);
    EXPECT_FLOAT_EQ(generator.Characters()[0].Cursor.x, -100);
    EXPECT_FLOAT_EQ(generator.Lines()[0].Top, 50);
    EXPECT_FLOAT_EQ(generator.Lines()[0].Height, font_->LineHeight(60)) << "glyphs drawn at 60 pixels";
    EXPECT_EQ(generator.FontSizeUsed(), 30) << "the size stays in the rectangle's units";
}

TEST_F(TextGeneratorTest, LineSpacingSetsThePitchAndTruncationDropsLinesThatDoNotFit)
{
    const float h = font_->LineHeight(30);
    settings.Pivot = {0, 1};
    // With a pitch of 1.5 h, three lines take 3 h + h = 4 h, and one unit is added as slack. Four
    // lines would need 5.5 h.
    settings.Extents = {400, 2 * h * 1.5f + h + 1}; // two pitches and a line: three lines fit
    settings.LineSpacing = 1.5f;
    settings.VerticalOverflow = VerticalWrap::Overflow;
    std::u16string text = u"one\ntwo\nthree\nfour";
    generator.Populate(text, settings);
    ASSERT_EQ(generator.Lines().size(), 4u);
    // Only the distance between line tops is scaled; the first line stays at the top of the
    // rectangle.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(generator.Lines()[i].Top, -float(i) * h * 1.5f, 1e-3);
    EXPECT_EQ(generator.Quads().size(), 15u);

    // The same text and rectangle as before, so any difference comes from the truncation alone.
    settings.VerticalOverflow = VerticalWrap::Truncate;
    generator.Populate(text, settings);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 4, 8})) << "3 lines: 2 pitches plus one line's height fit";
    EXPECT_EQ(generator.Quads().size(), 11u) << "no quads for the dropped line";
    // Visible units include the line feeds: 4 + 4 + 6 = 14. Index 15 is a letter of the dropped
    // line; it keeps its entry but has -1 in place of a quad.
    EXPECT_EQ(generator.VisibleCharacterCount(), 14);
    EXPECT_EQ(generator.Characters()[15].Quad, -1);

    settings.Extents = {400, h - 1};
    generator.Populate(text, settings);
    EXPECT_TRUE(generator.Lines().empty()) << "a rectangle lower than one line shows nothing";
    EXPECT_TRUE(generator.Quads().empty());
}

TEST_F(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits)
{
    std::u16string text = u"最好的字号 best fit 在这个矩形里 fits the rectangle";
    settings.BestFit = true;
    settings.MinSize = 8;
    settings.MaxSize = 60;
    settings.Extents = {240, 120};
    generator.Populate(text, settings);
    int chosen = generator.FontSizeUsed();
    // Strictly between the limits, so the size was found by fitting and is not simply one end of
    // the range.
    EXPECT_GT(chosen, 8);
    EXPECT_LT(chosen, 60);
    // All the characters except the spaces: 34. A size that fits only by dropping lines would give
    // fewer.
    EXPECT_EQ(generator.Quads().size(), 34u) << "nothing truncated";

    // the chosen size fits and the next one does not
    auto fits = [&](int size) {
        TextGeneratorSettings plain = settings;
        plain.BestFit = false;
        plain.FontSize = size;
        // Truncation would hide the lines that do not fit and make a size that is too large look
        // right.
        plain.VerticalOverflow = VerticalWrap::Overflow;
        TextGenerator probe;
        probe.Populate(text, plain);
        // From the top of the first line to the bottom of the last one; y points up, so the bottom
        // is Top minus Height.
        float height = -(probe.Lines().back().Top - probe.Lines().back().Height) + probe.Lines().front().Top;
        bool narrow = true;
        // Wrapped lines can still be too wide, so each one is measured. The extra 0.001 absorbs
        // rounding in the sums.
        for (const GeneratedLine& line : probe.Lines()) narrow = narrow && line.Width <= 240.001f;
        return narrow && height <= 120.001f;
    };
    EXPECT_TRUE(fits(chosen));
    EXPECT_FALSE(fits(chosen + 1));

    settings.Extents = {4000, 4000};
    generator.Populate(text, settings);
    EXPECT_EQ(generator.FontSizeUsed(), 60) << "room to spare: the largest size";
    settings.Extents = {3, 3};
    generator.Populate(text, settings);
    EXPECT_EQ(generator.FontSizeUsed(), 8) << "nothing fits: the smallest size";
}

TEST_F(TextGeneratorTest, RichTextColoursSizesAndStylesReachTheQuads)
{
    settings.Color = Color(0.5f, 0.5f, 0.5f, 1);
    settings.HorizontalOverflow = HorizontalWrap::Overflow;
    // Quads in order: a, b, c, then four times the letter d: at size 60, plain, bold and italic.
    // The plain one, quad 4, is the measure for the other three.
    generator.Populate(u"<color=red>a</color><color=#00ff0080>b</color>c<size=60>d</size>d<b>d</b><i>d</i>", settings);
    ASSERT_EQ(generator.Quads().size(), 7u);
    const auto& quads = generator.Quads();
    // The third colour is the text's own: 0.5 x 255 is 127.5, rounded to 128.
    Color32 expected[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {128, 128, 128, 255}};
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(quads[size_t(q)].Colors[k], expected[q]) << q;

    const auto& characters = generator.Characters();
    // Quads hold only positions and colours of the drawing; the pen advance belongs to the
    // character and is reached through its source index.
    auto advanceOf = [&](const GlyphQuad& quad) { return characters[size_t(quad.Character)].Advance; };
    EXPECT_NEAR(advanceOf(quads[3]), 2 * advanceOf(quads[4]), 0.01) << "size 60 beside size 30";
    // Corner 0 is at the top and corner 2 at the bottom. Two units of tolerance leave room for
    // glyph boxes rounded to whole pixels at both sizes.
    EXPECT_NEAR(quads[3].Position[0].y - quads[3].Position[2].y, 2 * (quads[4].Position[0].y - quads[4].Position[2].y),
                2);
    EXPECT_FLOAT_EQ(generator.Lines()[0].Height, font_->LineHeight(60)) << "the line is as high as its largest size";
    EXPECT_NEAR(advanceOf(quads[5]), advanceOf(quads[4]) + Font::BoldExtraAdvance(30), 0.01) << "bold is wider";
    // Corner 0 lies above corner 3. In an upright glyph both have the same x, as the last check
    // shows for quad 4; italic moves the upper one to the right.
    EXPECT_GT(quads[6].Position[0].x - quads[6].Position[3].x, 3) << "italic leans the top to the right";
    EXPECT_FLOAT_EQ(quads[4].Position[0].x, quads[4].Position[3].x);
}

TEST_F(TextGeneratorTest, CharactersCountUtf16CodeUnitsAndAdvanceThePen)
{
    // Indices: the pair is 1 and 2, "b" 3, the space 4, the opening tag 5 to 7, "c" 8, the closing
    // tag 9 to 12, the line feed 13 and "d" 14.
    std::u16string text = u"a\U0001F600b <b>c</b>\nd";
    generator.Populate(text, settings);
    const auto& characters = generator.Characters();
    ASSERT_EQ(characters.size(), text.size());
    EXPECT_EQ(characters[2].Advance, 0.0f) << "the second half of the pair";
    // The first half of the pair carries the advance of the whole character, so the next character
    // starts right after it.
    EXPECT_FLOAT_EQ(characters[3].Cursor.x, characters[1].Cursor.x + characters[1].Advance);
    EXPECT_FLOAT_EQ(characters[5].Cursor.x, characters[8].Cursor.x) << "a tag sits where the next shown unit starts";
    EXPECT_EQ(characters[5].Advance, 0.0f);
    EXPECT_FLOAT_EQ(characters[14].Cursor.x, 0.0f) << "after the line feed, the next line";
    // y points up, so a smaller value is further down.
    EXPECT_LT(characters[14].Cursor.y, characters[0].Cursor.y);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 14}));
}

TEST_F(TextGeneratorTest, PreferredSizeIsTheWidestLineAndTheWrappedHeight)
{
    std::u16string text = u"短\n这一行比较长 longer line";
    settings.Extents = {100, 50};
    // The preferred width ignores the rectangle's width of 100 and breaks only at line feeds. The
    // preferred height does use that width for wrapping, but not the height of 50 as a limit.
    float width = generator.PreferredWidth(text, settings);
    float height = generator.PreferredHeight(text, settings);

    TextGeneratorSettings open = settings;
    open.HorizontalOverflow = HorizontalWrap::Overflow;
    open.VerticalOverflow = VerticalWrap::Overflow;
    generator.Populate(text, open);
    EXPECT_FLOAT_EQ(width, generator.Lines()[1].Width);

    // Wrapping is on again at width 100 while the height stays open, so the whole wrapped block
    // can be measured.
    open.HorizontalOverflow = HorizontalWrap::Wrap;
    generator.Populate(text, open);
    ASSERT_GT(generator.Lines().size(), 2u);
    const GeneratedLine& last = generator.Lines().back();
    // The height reaches from the top of the first line to the bottom of the last, so the gaps
    // between the lines are included.
    EXPECT_NEAR(height, generator.Lines().front().Top - (last.Top - last.Height), 1e-3);
    EXPECT_GT(height, 50) << "taller than the rectangle: nothing truncated";
}

TEST_F(TextGeneratorTest, HundredThousandNestedTagsAndNoFontEndCleanly)
{
    std::u16string text;
    // 200 000 tags are opened and none is closed, so a parser that used the call stack for nesting
    // would be in trouble here.
    for (int k = 0; k < 100000; ++k) text += u"<size=40><b>";
    text += u"深";
    generator.Populate(text, settings);
    EXPECT_EQ(generator.Quads().size(), 1u);
    // Tag units keep their entries too: 12 for each round plus the ideograph, 1 200 001 in all.
    EXPECT_EQ(generator.Characters().size(), text.size());

    // The generator still holds the layout from above. Without a font Populate returns false and
    // must also clear the old quads and the atlas, or a caller would go on drawing the previous
    // text.
    settings.Font = nullptr;
    EXPECT_FALSE(generator.Populate(u"x", settings));
    EXPECT_TRUE(generator.Quads().empty());
    EXPECT_EQ(generator.Atlas(), nullptr);
}
