// Memoised composed strings.
#include "text/StringCache.h"

#include "platform/core/base/Exceptions.h"
#include "text/LanUtil.h"

// Builds composed strings once and hands out the stored text afterwards. Each getCacheString
// overload searches its own map and calls linkStr only on a miss, so on a hit linkType and arr
// have no influence: callers must use a different key for different content. The returned
// references stay valid while other entries are added, because map nodes do not move, but clear()
// ends them all.
StringCache& StringCache::getInstance()
{
    static StringCache instance;
    return instance;
}

std::string StringCache::linkStr(std::int32_t linkType, const std::vector<std::string>& arr) const
{
    // Checked before the switch because the resolvers and the default case read arr[0].
    if (arr.empty()) throw Engine::ArgumentException("StringCache.linkStr: no parts to link");
    auto resolve = [&](const PathResolver& resolver, const char* what) {
        // Calling an empty std::function would raise std::bad_function_call; this test names the
        // missing resolver instead.
        if (!resolver)
            throw Engine::InvalidOperationException(std::string("StringCache: no ") + what + " resolver is set");
        return resolver(arr[0]);
    };
    switch (linkType) {
    case LINK_STR_Profile: return LanUtil::StringProfile(arr);
    case LINK_STR_Format: return LanUtil::formateStr(arr);
    case LINK_AUDIO_URL: return resolve(AudioPathResolver, "audio path");
    case LINK_IMG_URL: return resolve(ImagesPathResolver, "image path");
    // LINK_STR_NONE lands here together with unknown link types.
    default: return arr[0];
    }
}

const std::string& StringCache::getCacheString(const std::string& key, std::int32_t linkType,
                                               const std::vector<std::string>& arr)
{
    auto found = strTodic.find(key);
    if (found != strTodic.end()) return found->second;
    // linkStr runs before the entry is added, so when it throws nothing is cached and the next
    // call tries again.
    return strTodic.emplace(key, linkStr(linkType, arr)).first->second;
}

// Type 3 with subType 7 gives key 3007. Keys are distinct only while subType stays within 0 to
// 999: type 1 with 1005 and type 2 with 5 both give 2005 and share an entry.
const std::string& StringCache::getCacheString(std::int32_t type, std::int32_t subType, std::int32_t linkType,
                                               const std::vector<std::string>& arr)
{
    // computed with wrap-around, so that out-of-range types stay defined behaviour
    auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(type) * 1000u +
                                         static_cast<std::uint32_t>(subType));
    auto found = intTodic.find(key);
    if (found != intTodic.end()) return found->second;
    return intTodic.emplace(key, linkStr(linkType, arr)).first->second;
}

const std::string& StringCache::getCacheString(const std::string& key, const std::string& sub_key,
                                               std::int32_t linkType, const std::vector<std::string>& arr)
{
    // The inner map is created here even if linkStr then throws; checkInDstr still answers false,
    // as it looks for the sub_key.
    auto& inner = dStrTodic[key];
    auto found = inner.find(sub_key);
    if (found != inner.end()) return found->second;
    return inner.emplace(sub_key, linkStr(linkType, arr)).first->second;
}

bool StringCache::checkInDstr(const std::string& key, const std::string& sub_key) const
{
    auto outer = dStrTodic.find(key);
    return outer != dStrTodic.end() && outer->second.count(sub_key) > 0;
}

void StringCache::resetString(const std::string& key, const std::string& sub_key, const std::string& target)
{
    auto outer = dStrTodic.find(key);
    if (outer == dStrTodic.end()) return;
    auto found = outer->second.find(sub_key);
    // The text is assigned in place, so references handed out earlier show the new text.
    if (found != outer->second.end()) found->second = target;
}

const std::string& StringCache::getNumStr(std::int32_t num)
{
    auto found = numStrDic.find(num);
    if (found != numStrDic.end()) return found->second;
    return numStrDic.emplace(num, std::to_string(num)).first->second;
}

void StringCache::clear()
{
    strTodic.clear();
    dStrTodic.clear();
    intTodic.clear();
    numStrDic.clear();
}
