// Dotted-path reads over a parsed JSON tree: stepping through maps and lists, missing nodes,
// and the typed getters with their recorded text.
#include "text/JsonUtil.h"

#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The values sit at the edges the getters must handle: numbers held as strings, 3000000000 above
// the int32 maximum of 2147483647, and exponents outside float's range. The tree is const, so
// operator[] on it needs keys that exist; only the JsonUtil getters may be given missing paths.
const nlohmann::json tree = nlohmann::json::parse(R"({
  "hero": {
    "skills": [
      {"name": "Fireball", "level": "12", "power": 1.5, "cost": 7, "big": 3000000000, "nothing": null},
      {"name": "Frost", "level": "twelve", "huge": "1e60", "tiny": "-1e-60"}
    ],
    "title": "Mage"
  },
  "count": 2
})");

} // namespace

TEST(JsonUtil, PathsStepThroughMapsAndLists)
{
    // An optional keeps "no node" apart from a node holding empty text, which a plain string
    // result would merge.
    struct Case {
        const char* path;
        std::optional<std::string> text;
    } cases[] = {
        {"hero.skills.0.name", "Fireball"},
        {"hero.skills.1.name", "Frost"},
        {"hero.title", "Mage"},
        {"count", "2"},
        {"hero.skills.0.power", "1.5"},
        {"hero.skills.2.name", std::nullopt}, // past the list's end
        {"hero.skills.-1.name", std::nullopt},
        {"hero.skills.first", std::nullopt}, // not an index
        {"hero.missing.name", std::nullopt},
        {"hero.title.0", std::nullopt},          // a string has no entries
        {"hero.skills.0.nothing", std::nullopt}, // a JSON null reads as no node
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtil::getString(tree, c.path), c.text) << c.path;
    // Comparing addresses shows that the getter returns the node inside the tree and not a copy,
    // so the pointer is usable only while the tree lives.
    EXPECT_EQ(JsonUtil::getMiniObject(tree, "hero.skills.0"), &tree["hero"]["skills"][0]);
    EXPECT_EQ(JsonUtil::getMiniObject(nullptr, "hero"), nullptr);
}

TEST(JsonUtil, NumbersAndTheirRecordedText)
{
    EXPECT_EQ(JsonUtil::getInt(tree, "hero.skills.0.level"), 12);
    // The recorded text is shared by the getters and replaced by later calls: "12" here,
    // "3000000000" after the 64-bit read, "0" after a missing node. It has to be checked before
    // the next getter runs.
    EXPECT_EQ(JsonUtil::temp, "12");
    EXPECT_EQ(JsonUtil::getInt(tree, "hero.skills.0.cost"), 7);
    EXPECT_EQ(JsonUtil::getInt64(tree, "hero.skills.0.big"), 3000000000LL);
    EXPECT_EQ(JsonUtil::temp, "3000000000");
    EXPECT_FLOAT_EQ(JsonUtil::getFloat(tree, "hero.skills.0.power"), 1.5f);
    EXPECT_FLOAT_EQ(JsonUtil::getFloat(tree, "hero.skills.0.level"), 12.0f);

    // a missing node on the way gives 0 and the text "0"
    EXPECT_EQ(JsonUtil::getInt(tree, "hero.skills.5.level"), 0);
    EXPECT_EQ(JsonUtil::temp, "0");
    EXPECT_EQ(JsonUtil::getInt64(tree, "nobody.level"), 0);
    EXPECT_EQ(JsonUtil::getFloat(tree, "hero.skills.5.power"), 0.0f);

    // Text out of float's range is not reported as an error: 1e60 exceeds the maximum of about
    // 3.4e38 and gives infinity, while -1e-60 is too small and gives zero. Since -0.0f equals
    // 0.0f, the sign of that zero is left open.
    EXPECT_TRUE(std::isinf(JsonUtil::getFloat(tree, "hero.skills.1.huge")));
    EXPECT_EQ(JsonUtil::getFloat(tree, "hero.skills.1.tiny"), 0.0f);
}

TEST(JsonUtil, TextThatIsNoNumberIsReported)
{
    EXPECT_THROW(JsonUtil::getInt(tree, "hero.skills.1.level"), Engine::InvalidCastException);
    EXPECT_THROW(JsonUtil::getInt(tree, "hero.skills.0.big"), Engine::InvalidCastException); // beyond int32
    // A fraction is refused even when the node is a real JSON number; 1.5 is not cut to 1.
    EXPECT_THROW(JsonUtil::getInt(tree, "hero.skills.0.power"), Engine::InvalidCastException);
    EXPECT_THROW(JsonUtil::getFloat(tree, "hero.title"), Engine::InvalidCastException);
}

TEST(JsonUtil, ANumberHasOneSignAtMost)
{
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"+5", true},   {"-5", true}, {" +7 ", true}, {"+-5", false},   {"-+5", false},   {"++5", false},
        {"--5", false}, {"+", false}, {"+1.5", true}, {"+-1.5", false}, {"-+1.5", false},
    };
    for (const auto& c : cases) {
        // A braced list of pairs whose first items are strings becomes a JSON object, here {"v":
        // "+5"} for the first case.
        const nlohmann::json node = {{"v", c.text}};
        // Texts with a point go through the float getter alone, so "+1.5" never reaches the
        // integer checks, while "+-5" must fail in all three getters.
        const bool integer = std::string(c.text).find('.') == std::string::npos;
        if (!c.number) {
            if (integer) {
                EXPECT_THROW(JsonUtil::getInt(node, "v"), Engine::InvalidCastException) << c.text;
                EXPECT_THROW(JsonUtil::getInt64(node, "v"), Engine::InvalidCastException) << c.text;
            }
            EXPECT_THROW(JsonUtil::getFloat(node, "v"), Engine::InvalidCastException) << c.text;
        } else {
            if (integer) {
                // std::stoi skips leading white space, takes one sign and stops at the first other
                // character, so " +7 " yields an expected 7.
                EXPECT_EQ(JsonUtil::getInt(node, "v"), std::stoi(c.text)) << c.text;
            }
            EXPECT_FLOAT_EQ(JsonUtil::getFloat(node, "v"), std::stof(c.text)) << c.text;
        }
    }
}
