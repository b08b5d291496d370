// The language-file rules, placeholder chains, display length and number test of the text table.
#include "text/LanUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class LanUtilTest : public ::testing::Test {
protected:
    void SetUp() override { LanUtil::clearData(); }
    void TearDown() override { LanUtil::clearData(); }
};

} // namespace

TEST_F(LanUtilTest, GetValueIsEmptyBeforeAnyTableAndTheKeyWhenMissing)
{
    EXPECT_EQ(LanUtil::getValue("title"), "");
    LanUtil::setData("   ");
    EXPECT_EQ(LanUtil::getValue("title"), "title"); // the table exists now, even though empty
    EXPECT_EQ(LanUtil::getValue(-42), "-42");
}

TEST_F(LanUtilTest, LanguageFileLines)
{
    LanUtil::setData("\xEF\xBB\xBF  title=Stagehand\r\n"
                     "\r\n"
                     "   \t\n"
                     "formula=a=b\n"
                     "toomany=a=b=c\n"
                     "no equals sign\n"
                     " spaced =kept as is \n"
                     "multi=one\\ntwo\n"
                     "empty=\n"
                     "title=second title\n"
                     "last=value   \n\n");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"title", "Stagehand"}, // leading white space of the file and the BOM are gone; first wins
        {"formula", "a=b"},     // one "=" inside a value is kept
        {"toomany", "toomany"}, // two "=" inside a value: the line is ignored
        {"no equals sign", "no equals sign"},
        {" spaced ", "kept as is "}, // neither key nor value is trimmed
        {"spaced", "spaced"},
        {"multi", "one\ntwo"}, // backslash n becomes a line break
        {"empty", ""},
        {"last", "value"}, // the whole text is trimmed, so the last value loses its spaces
    };
    for (const auto& c : cases) EXPECT_EQ(LanUtil::getValue(c.key), c.value) << c.key;
}

TEST_F(LanUtilTest, AKeyKeepsItsFirstTextAcrossLoads)
{
    LanUtil::setData("ok=OK");
    LanUtil::setData("ok=Fine\ncancel=Cancel");
    EXPECT_EQ(LanUtil::getValue("ok"), "OK");
    EXPECT_EQ(LanUtil::getValue("cancel"), "Cancel");
}

TEST_F(LanUtilTest, NumberedPlaceholdersChainThroughEarlierReplacements)
{
    // the text put in for {1} carries a {2}, which the next step fills
    EXPECT_EQ(LanUtil::formateStr({"{1} and {2}, {1}", "x{2}", "y"}), "xy and y, xy");
    EXPECT_EQ(LanUtil::formateStr({"{2}{1}", "{2}"}), "{2}{2}"); // no step for {2}
    EXPECT_EQ(LanUtil::formateStr({"plain"}), "plain");
    EXPECT_EQ(LanUtil::formateStr(std::vector<std::string>{}), "");
}

TEST_F(LanUtilTest, NamedPlaceholders)
{
    std::map<std::string, std::string> names{{"a", "{b}"}, {"b", "B"}};
    EXPECT_EQ(LanUtil::formateStr("{a}|{b}|{c}", names), "B|B|{c}"); // entries run in map order

    std::map<std::string, LanUtil::Object> values{{"count", LanUtil::Object(std::int64_t{3})},
                                                  {"name", LanUtil::Object(std::string("Ann"))},
                                                  {"none", LanUtil::Object()},
                                                  {"ratio", LanUtil::Object(1.5)},
                                                  {"yes", LanUtil::Object(true)}};
    EXPECT_EQ(LanUtil::formateStr("{name}:{count}:{ratio}:{yes}:{none}", values), "Ann:3:1.5:True:{none}");
}

TEST_F(LanUtilTest, DisplayLengthCountsWideUtf16UnitsTwice)
{
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"中文字ab", 8},
        {"\xC3\xBE", 1},         // U+00FE is 254: narrow
        {"\xC3\xBF", 2},         // U+00FF is 255: wide
        {"\xF0\x9F\x98\x80", 4}, // outside the BMP: two UTF-16 units, both wide
    };
    for (const auto& c : cases) EXPECT_EQ(LanUtil::getStrLen(c.text), c.length) << c.text;
}

TEST_F(LanUtilTest, IsNumberAcceptsEveryUnicodeNumberCharacter)
{
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"", true},     {"0123456789", true}, {"٣٤", true},   {"½", true},   {"Ⅻ", true},
        {"12a", false}, {"-1", false},        {"1.5", false}, {" 1", false}, {"\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LanUtil::isNumber(c.text), c.number) << c.text;
}

TEST_F(LanUtilTest, StringProfileInsideAnArgumentIsEvaluatedFirst)
{
    EXPECT_EQ(LanUtil::StringProfile({"x", LanUtil::StringProfile({"y", "z"}), "w"}), "xyzw");
    EXPECT_EQ(LanUtil::StringProfile({}), "");
}
