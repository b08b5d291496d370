// Unscrambling of key-scrambled texts.
#include "text/StringUtil.h"

#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/Device.h"

#include <charconv>

// Turns scrambled hex text back into UTF-8 by XOR with a repeating key. RandomSeed supplies the
// key and StrDecrypt applies it; an empty setting falls back to the default, since the key length
// is used as a divisor.
std::u16string StringUtil::RandomSeed()
{
    auto& settings = Engine::Device::Current().Settings();
    if (settings.HasKey(RandomSeedSetting)) {
        std::u16string key = Engine::Utf8ToUtf16(settings.GetString(RandomSeedSetting));
        if (!key.empty()) return key;
    }
    return DefaultRandomSeed;
}

std::string StringUtil::StrDecrypt(const std::string& str)
{
    const std::u16string key = RandomSeed();
    std::u16string text;
    text.reserve(str.size() / 4);
    for (std::size_t at = 0; at + 4 <= str.size(); at += 4) {
        unsigned value = 0;
        const char* first = str.data() + at;
        auto [end, error] = std::from_chars(first, first + 4, value, 16);
        // The end check refuses a group such as "12G4", where parsing stops early without an
        // error.
        if (error != std::errc() || end != first + 4)
            throw Engine::ArgumentException("StrDecrypt: \"" + str.substr(at, 4) + "\" is not a group of 4 hex digits");
        // The count of units decoded so far is the position in the key. With a key unit of 0x41,
        // the group "0020" gives 0x61, the letter a.
        std::size_t i = text.size();
        text.push_back(static_cast<char16_t>(value ^ key[i % key.size()]));
    }
    return Engine::Utf16ToUtf8(text);
}
