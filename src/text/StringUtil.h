// Unscrambling of the hex-coded, key-scrambled texts that the game's data files carry.
#pragma once

#include <string>

class StringUtil {
public:
    // The settings-store key under which a build can give its own scrambling key.
    static constexpr const char* RandomSeedSetting = "RandomSeed";
    // The scrambling key used when the settings store gives none.
    static constexpr const char16_t* DefaultRandomSeed = u"Zk7q";

    // The scrambling key: the setting "RandomSeed" of the current device, else the default.
    static std::u16string RandomSeed();
    // Reads groups of 4 hex digits as UTF-16 code units (a shorter trailing group is ignored),
    // XORs unit i with unit (i mod 4, the key's length) of the key and returns the text. A group that is not
    // hexadecimal raises Engine::ArgumentException.
    static std::string StrDecrypt(const std::string& str);
};
