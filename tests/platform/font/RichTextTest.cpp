// The rich-text parser: which code units show and in which style, for well-formed, unknown,
// unclosed, unpaired and deeply nested tags.
#include "platform/font/RichText.h"
#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(RichTextTest, TagsShowNothingAndTextKeepsItsSourceIndices)
{
    struct Case {
        std::u16string text;
        std::u16string shown;
    } cases[] = {
        {u"超链接 <a href=x>here</a> 文字", u"超链接 here 文字"},
        {u"<color=#00ff00>30 FPS</color>", u"30 FPS"},
        {u"<unknown>x</unknown><b/>", u"x"},
        {u"a < b", u"a < b"},    // no ">" after it: text
        {u"a < b > c", u"a  c"}, // "<" up to the next ">" is a tag, known or not
        {u"<<b>x", u"x"},        // the tag runs from the first "<"
        {u"x<\n>y", u"xy"},
        {u"trailing <", u"trailing <"},
        {u"</b></color></size>z", u"z"}, // closing tags with nothing open
    };
    // One result object serves all the rows, so the parser has to replace what the previous text
    // left in it.
    StyledText styled;
    for (const Case& c : cases) {
        ParseRichText(c.text, true, styled);
        EXPECT_EQ(styled.Units, c.shown) << Utf16ToUtf8(c.text);
        ASSERT_EQ(styled.Source.size(), styled.Units.size());
        // Source leads from a shown unit back to its index in the input. In the FPS row the "3" is
        // shown unit 0 and has source index 15, just after the 15 units of the opening tag.
        for (size_t v = 0; v < styled.Units.size(); ++v) EXPECT_EQ(c.text[size_t(styled.Source[v])], styled.Units[v]);
    }
    ParseRichText(u"<b>x</b>", false, styled);
    EXPECT_EQ(styled.Units, u"<b>x</b>") << "rich text off shows every code unit";
}

TEST(RichTextTest, StylesNestAndUnreadableValuesKeepTheStyleBefore)
{
    StyledText styled;
    // The shown letters serve as labels for the lookup below. "i" is shown twice, and the lookup
    // finds the first, the one between the closing colour tags.
    ParseRichText(u"<color=red>r<color=#00FF0080>g<color=nonsense>h</color>i</color>j</color>k"
                  u"<size=40>s<size=20.5>t<size=x>u</size></size>v</size>w<b><i>bi</b>I</i>"
                  u"<color='blue'>q</color><color=#abc>e</color><size=99999>m</size>",
                  true, styled);
    auto style = [&](char16_t c) { return styled.Styles[styled.StyleOf[styled.Units.find(c)]]; };
    EXPECT_EQ(style(u'r').Color, (Color32{255, 0, 0, 255}));
    // The last two of eight hex digits are the alpha: 80 is 128. With six digits or a name, alpha
    // is 255.
    EXPECT_EQ(style(u'g').Color, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(style(u'h').Color, (Color32{0, 255, 0, 128})) << "an unreadable colour keeps the one before";
    EXPECT_EQ(style(u'i').Color, (Color32{0, 255, 0, 128})) << "and pairs with its closing tag";
    EXPECT_EQ(style(u'j').Color, (Color32{255, 0, 0, 255}));
    EXPECT_FALSE(style(u'k').HasColor);
    EXPECT_EQ(style(u's').Size, 40);
    // The value 20.5 is rounded to 21, and the unreadable "x" inside it keeps 21.
    EXPECT_EQ(style(u't').Size, 21);
    EXPECT_EQ(style(u'u').Size, 21);
    EXPECT_EQ(style(u'v').Size, 40);
    // Size 0 means that no size tag is open, so the text's own font size applies.
    EXPECT_EQ(style(u'w').Size, 0);
    EXPECT_TRUE(style(u'b').Bold);
    EXPECT_TRUE(style(u'b').Italic);
    // "I" comes after the closing bold tag but inside the italic one, so only one of the two
    // styles may end.
    EXPECT_FALSE(style(u'I').Bold);
    EXPECT_TRUE(style(u'I').Italic);
    EXPECT_EQ(style(u'q').Color, (Color32{0, 0, 255, 255}));
    // Three hex digits are each doubled: a becomes AA, b becomes BB, c becomes CC.
    EXPECT_EQ(style(u'e').Color, (Color32{0xAA, 0xBB, 0xCC, 255}));
    EXPECT_EQ(style(u'm').Size, 512) << "sizes are capped";
}

TEST(RichTextTest, DeepNestingPairsTagsWithoutGrowingTheStacks)
{
    std::u16string text;
    const int depth = 100000;
    for (int k = 0; k < depth; ++k) text += u"<color=#102030>";
    text += u"x";
    for (int k = 0; k < depth; ++k) text += u"</color>";
    // "y" follows the last closing tag; a single tag lost on the way would leave it coloured.
    text += u"y";
    StyledText styled;
    ParseRichText(text, true, styled);
    EXPECT_EQ(styled.Units, u"xy");
    EXPECT_EQ(styled.Styles[styled.StyleOf[0]].Color, (Color32{0x10, 0x20, 0x30, 255}));
    EXPECT_FALSE(styled.Styles[styled.StyleOf[1]].HasColor) << "every one of the 100 000 tags was closed";

    // No ">" follows any of these. Searching the rest of the text anew from each "<" would take
    // about five billion steps for 100 000 units, so a failed search has to be remembered.
    std::u16string opens(depth, u'<');
    ParseRichText(opens, true, styled);
    EXPECT_EQ(styled.Units.size(), size_t(depth)) << "unclosed: all text, found in one pass";
}
