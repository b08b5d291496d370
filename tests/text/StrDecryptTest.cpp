// Unscrambling: groups of four hex digits XORed with the key, the key as a setting.
#include "text/StringUtil.h"

#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/Device.h"
#include "support/TestFolderName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

// What the producer of scrambled texts writes: each UTF-16 unit XORed with the key, as 4 hex digits.
std::string Scramble(const std::u16string& text, const std::u16string& key)
{
    std::string hex;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char group[5];
        std::snprintf(group, sizeof group, "%04X", static_cast<unsigned>(text[i] ^ key[i % key.size()]));
        hex += group;
    }
    return hex;
}

class StrDecryptTest : public ::testing::Test {
protected:
    // one folder per process and test: CTest runs the cases as parallel processes
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("stagehand-strdecrypt-" + std::to_string(::getpid()) + "-" +
                                  TestSupport::CurrentTestFolderName());
    void SetUp() override
    {
        std::filesystem::remove_all(root);
        Engine::Device::SetCurrent(Engine::Device::CreateEmulated(root.string(), Engine::PlatformId::Android));
    }
    void TearDown() override
    {
        Engine::Device::SetCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
};

} // namespace

TEST_F(StrDecryptTest, GroupsOfFourHexDigits)
{
    const std::u16string key = StringUtil::DefaultRandomSeed;
    const std::u16string text = u"Hi, 世界!";
    EXPECT_EQ(StringUtil::StrDecrypt(Scramble(text, key)), Engine::Utf16ToUtf8(text));
    EXPECT_EQ(StringUtil::StrDecrypt(""), "");
    // seven digits: the trailing group of three is ignored
    std::string one = Scramble(u"A", key);
    EXPECT_EQ(StringUtil::StrDecrypt(one + "123"), "A");
    EXPECT_EQ(StringUtil::StrDecrypt("12"), "");
    // lower-case digits read the same
    std::string lower = Scramble(u"Az", key);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(StringUtil::StrDecrypt(lower), "Az");
}

TEST_F(StrDecryptTest, TheKeyIsASetting)
{
    EXPECT_EQ(StringUtil::RandomSeed(), StringUtil::DefaultRandomSeed);
    Engine::Device::Current().Settings().SetString(StringUtil::RandomSeedSetting, "k3y!");
    EXPECT_EQ(StringUtil::RandomSeed(), u"k3y!");
    EXPECT_EQ(StringUtil::StrDecrypt(Scramble(u"secret", u"k3y!")), "secret");
}

TEST_F(StrDecryptTest, AGroupThatIsNotHexIsReported)
{
    for (const char* bad : {"00G0", "-001", " 001", "0x01"})
        EXPECT_THROW(StringUtil::StrDecrypt(bad), Engine::ArgumentException) << bad;
}
