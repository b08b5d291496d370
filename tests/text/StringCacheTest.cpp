// The string cache: how each link type builds, that entries are never rebuilt, the shared
// integer keys, the two-level cache and the cached number texts.
#include "text/StringCache.h"

#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class StringCacheTest : public ::testing::Test {
protected:
    // One instance serves the whole process, so entries left by one test would be returned to the
    // next unless the cache is cleared on both sides.
    StringCache& cache = StringCache::getInstance();
    void SetUp() override
    {
        cache.clear();
        StringCache::AudioPathResolver = [](const std::string& name) { return "audio/" + name + ".mp3"; };
        StringCache::ImagesPathResolver = [](const std::string& name) { return "images/" + name + ".png"; };
    }
    void TearDown() override
    {
        cache.clear();
        // The resolvers are static too and would stay installed after the fixture is gone.
        StringCache::AudioPathResolver = nullptr;
        StringCache::ImagesPathResolver = nullptr;
    }
};

} // namespace

TEST_F(StringCacheTest, LinkTypes)
{
    // Profile joins both parts, while Format takes the first as the template and puts "hit" in
    // place of {1}, giving "hit-". The remaining types use the first part alone, and so does the
    // unknown type 42.
    const std::vector<std::string> parts{"{1}-", "hit"};
    struct Case {
        std::int32_t linkType;
        const char* built;
    } cases[] = {
        {StringCache::LINK_STR_Profile, "{1}-hit"},     {StringCache::LINK_STR_Format, "hit-"},
        {StringCache::LINK_STR_NONE, "{1}-"},           {StringCache::LINK_AUDIO_URL, "audio/{1}-.mp3"},
        {StringCache::LINK_IMG_URL, "images/{1}-.png"}, {42, "{1}-"},
    };
    for (const auto& c : cases) EXPECT_EQ(cache.linkStr(c.linkType, parts), c.built) << c.linkType;
}

TEST_F(StringCacheTest, MissingPartsOrResolverAreReportedAndNothingIsCached)
{
    EXPECT_THROW(cache.linkStr(StringCache::LINK_STR_NONE, {}), Engine::ArgumentException);
    StringCache::ImagesPathResolver = nullptr;
    EXPECT_THROW(cache.getCacheString("icon", StringCache::LINK_IMG_URL, {"icon"}), Engine::InvalidOperationException);
    // The failed build used this same key. Getting "later" back shows that the exception left no
    // entry behind, since an existing one would have been returned unchanged.
    EXPECT_EQ(cache.getCacheString("icon", StringCache::LINK_STR_NONE, {"later"}), "later");
}

TEST_F(StringCacheTest, AnEntryIsNeverRebuilt)
{
    EXPECT_EQ(cache.getCacheString("hp", StringCache::LINK_STR_Profile, {"HP ", "10"}), "HP 10");
    // The key alone decides the hit, so the changed part "99" is ignored.
    EXPECT_EQ(cache.getCacheString("hp", StringCache::LINK_STR_Profile, {"HP ", "99"}), "HP 10");
}

TEST_F(StringCacheTest, IntegerKeysShareTypeTimesThousandPlusSubType)
{
    EXPECT_EQ(cache.getCacheString(2, 15, StringCache::LINK_STR_NONE, {"first"}), "first");
    // Both pairs give 2015: 2 * 1000 + 15 and 1 * 1000 + 1015. Subtypes of 1000 or more can
    // therefore run into another type's keys.
    EXPECT_EQ(cache.getCacheString(1, 1015, StringCache::LINK_STR_NONE, {"second"}), "first");
    EXPECT_EQ(cache.getCacheString(2, 16, StringCache::LINK_STR_NONE, {"other"}), "other");
}

TEST_F(StringCacheTest, TwoLevelEntries)
{
    EXPECT_FALSE(cache.checkInDstr("skill", "3"));
    cache.resetString("skill", "3", "ignored"); // no entry: nothing happens
    EXPECT_FALSE(cache.checkInDstr("skill", "3"));

    EXPECT_EQ(cache.getCacheString("skill", "3", StringCache::LINK_STR_Format, {"Lv {1}", "3"}), "Lv 3");
    EXPECT_TRUE(cache.checkInDstr("skill", "3"));
    EXPECT_FALSE(cache.checkInDstr("skill", "4"));

    // With an entry present the reset replaces its text, and the next read returns that text
    // without using its own link type or parts.
    cache.resetString("skill", "3", "Lv III");
    EXPECT_EQ(cache.getCacheString("skill", "3", StringCache::LINK_STR_NONE, {"unused"}), "Lv III");
}

TEST_F(StringCacheTest, NumberTextsAreOneStringObjectEach)
{
    const std::string& minusFive = cache.getNumStr(-5);
    EXPECT_EQ(minusFive, "-5");
    cache.getNumStr(7);
    // The reference taken before 7 was added must still name the same object, so callers may hold
    // on to it while other numbers are cached.
    EXPECT_EQ(&cache.getNumStr(-5), &minusFive);
}
