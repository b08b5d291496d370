// Memoised composed strings (paths, formatted labels, number texts), so that a frame that shows
// the same label again does not build it again. A cached entry is never rebuilt.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StringCache {
public:
    // Link types: how linkStr builds a string from its parts.
    static constexpr std::int32_t LINK_STR_Profile = 1;
    static constexpr std::int32_t LINK_STR_Format = 2;
    static constexpr std::int32_t LINK_STR_NONE = 3;
    static constexpr std::int32_t LINK_AUDIO_URL = 4;
    static constexpr std::int32_t LINK_IMG_URL = 5;
    // Categories the game module uses as the type of the integer-keyed cache.
    static constexpr std::int32_t PET_SKILL = 1;
    static constexpr std::int32_t FAQI_SKILL = 2;
    static constexpr std::int32_t PLAYER_HEAD = 3;
    static constexpr std::int32_t VIP = 4;
    static constexpr std::int32_t EXP = 5;
    static constexpr std::int32_t EQU_SRC = 6;
    static constexpr std::int32_t EQU_MODEL = 7;
    static constexpr std::int32_t TARGET_BLOOD = 8;
    static constexpr std::int32_t SOUND_LEN = 9;
    static constexpr std::int32_t EXP_VIP_NUM = 10;
    static constexpr std::int32_t ADD_TO_NUM = 100;

    // Turns a resource name into its location; the boot fills these from its location manager
    // (the text layer cannot see it).
    using PathResolver = std::function<std::string(const std::string& name)>;
    static inline PathResolver AudioPathResolver;
    static inline PathResolver ImagesPathResolver;

    // The one cache, created on first call.
    static StringCache& getInstance();

    // Builds a string: 1 concatenation, 2 numbered placeholders, 4 audio path of arr[0], 5 image
    // path of arr[0], anything else arr[0]. Raises Engine::ArgumentException for an empty arr and
    // Engine::InvalidOperationException for a path whose resolver the boot has not set.
    std::string linkStr(std::int32_t linkType, const std::vector<std::string>& arr) const;
    // The cached string of key, built with linkStr on a miss.
    const std::string& getCacheString(const std::string& key, std::int32_t linkType,
                                      const std::vector<std::string>& arr);
    // The same, keyed by type * 1000 + subType.
    const std::string& getCacheString(std::int32_t type, std::int32_t subType, std::int32_t linkType,
                                      const std::vector<std::string>& arr);
    // The same in the two-level cache.
    const std::string& getCacheString(const std::string& key, const std::string& sub_key, std::int32_t linkType,
                                      const std::vector<std::string>& arr);
    // Whether the two-level cache holds the entry.
    bool checkInDstr(const std::string& key, const std::string& sub_key) const;
    // Replaces an existing two-level entry; does nothing when there is none.
    void resetString(const std::string& key, const std::string& sub_key, const std::string& target);
    // The decimal text of num, cached (the same string object on every call).
    const std::string& getNumStr(std::int32_t num);

    // Forgets every entry (tests, a language switch).
    void clear();

private:
    StringCache() = default;

    std::map<std::string, std::string> strTodic;
    std::map<std::string, std::map<std::string, std::string>> dStrTodic;
    std::map<std::int32_t, std::string> intTodic;
    std::map<std::int32_t, std::string> numStrDic;
};
