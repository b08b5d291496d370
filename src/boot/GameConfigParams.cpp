// The parameter table, the version-file and base-configuration parsers, and the boot-time load.
#include "boot/GameConfigParams.h"

#include "boot/BootText.h"
#include "boot/utility.h"
#include "platform/core/Debug.h"
#include "platform/services/Device.h"
#include "platform/services/WholeFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

using BootText::ReplaceAll;
using BootText::Split;

// Fills an ordered key and value table and a set of static version fields from two texts, the
// version file and the base configuration. LoadBaseConfig drives the work: parserVersion splits
// the version text into the fields, some of these are copied into the table, and readFromText then
// adds the configuration lines. All writes to the table here go through setParam, so a later value
// for a key replaces the earlier one. A table that is not empty counts as loaded, and dispose
// empties it so that a load can run again.
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Gives -1 for a character that is no hex digit, which keeps it apart from the valid value 0.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void GameConfigParams::setParam(const std::string& key, const std::string& p)
{
    // Replacing in place keeps a key at its first position and keeps the keys unique.
    for (auto& entry : m_dic) {
        if (entry.first == key) {
            entry.second = p;
            return;
        }
    }
    m_dic.emplace_back(key, p);
}

std::string GameConfigParams::getParam(const std::string& value)
{
    for (auto& entry : m_dic)
        if (entry.first == value) return entry.second;
    return "";
}

bool GameConfigParams::hasParam(const std::string& key)
{
    return std::any_of(m_dic.begin(), m_dic.end(), [&](const auto& entry) { return entry.first == key; });
}

std::string GameConfigParams::getString()
{
    std::string text;
    for (auto& [key, value] : m_dic) {
        // readFromText skips lines that start with "#", so a key with an empty value is lost when
        // this text is read back.
        if (value.empty()) text += "#" + key + ",1\r\n";
        else text += key + "," + value + "\r\n";
    }
    return text;
}

void GameConfigParams::readFromText(const std::string& text)
{
    std::string normalised = ReplaceAll(Trim(text), "\r\n", "\n");
    for (const std::string& line : Split(normalised, '\n')) {
        if (!line.empty() && line[0] == '#') continue;
        std::vector<std::string> fields = Split(line, ',');
        // A line that does not split into exactly two fields is skipped, so a value cannot contain
        // a comma.
        if (fields.size() == 2) setParam(fields[0], fields[1]);
    }
    // Decoding waits until all lines are read, so it works on the last value given for each key.
    // Both keys exist afterwards, with an empty value if no line set them, so the table is never
    // empty after this call.
    setParam(KEY_UpdateServer, UnescapeURL(getParam(KEY_UpdateServer)));
    setParam("api_ip", UnescapeURL(getParam("api_ip")));
}

int GameConfigParams::parserVersion(const std::string& verstr)
{
    DllMD5.clear();
    PackVersion.clear();
    ResVersion.clear();
    FullVersion.clear();
    m_aotMD5.clear();
    if (verstr.empty()) return 0;

    // CR LF line ends (a version file written on Windows) read as LF
    std::vector<std::string> lines = Split(ReplaceAll(verstr, "\r\n", "\n"), '\n');
    FullVersion = lines[0];
    size_t dot = FullVersion.rfind('.');
    if (dot == std::string::npos) {
        // no resource part: the whole line is the package version
        PackVersion = FullVersion;
    } else {
        PackVersion = FullVersion.substr(0, dot);
        ResVersion = FullVersion.substr(dot + 1);
    }
    if (lines.size() < 2) return 1;

    // line 2: digest "." module version; without a readable version the module line is unusable
    std::vector<std::string> module = Split(lines[1], '.');
    // Parsed into a local first, so the digest and the module version are only stored together,
    // once the number has proved readable.
    std::int64_t version = 0;
    if (module.size() < 2) return 1;
    const std::string& number = module[1];
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), version);
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return 1;
    DllMD5 = module[0];
    DllVersion = version;

    for (size_t i = 2; i < lines.size(); ++i) {
        size_t colon = lines[i].find(':');
        if (colon == std::string::npos) continue; // an empty last line, for instance
        std::string name = lines[i].substr(0, colon);
        // Anything after a second colon is dropped: "name:abc:7" stores "abc". A name that occurs
        // twice keeps its last digest.
        std::string digest = Split(lines[i].substr(colon + 1), ':')[0];
        m_aotMD5[name] = digest;
        Engine::Debug::Log(name + ":" + digest);
    }
    return 2;
}

void GameConfigParams::LoadBaseConfig()
{
    // A parameter set before the first load also stops it here. When the version file cannot be
    // loaded, the table stays empty and a later call tries again.
    if (!m_dic.empty()) {
        Engine::Debug::LogError("GameConfig不需要重新加载");
        return;
    }
    Engine::Device& device = Engine::Device::Current();
    std::optional<std::string> version = device.Resources().LoadText("version");
    if (!version) {
        Engine::Debug::LogError("安装包内部版本文件加载失败");
        return;
    }
    Engine::Debug::Log("App版本:" + *version);
    // A result of 1 is enough, because the package and resource versions come from the first line
    // and do not need the module line.
    if (parserVersion(*version) > 0) {
        setParam("packversion", PackVersion);
        setParam("inlayresversion", ResVersion);
        setParam("resversion", ResVersion);
    }

    std::string config;
    const std::string testConfig = (std::filesystem::path(device.WritableDataDirectory()) / TestConfigFileName)
                                       .string();
    // An override that exists but cannot be read gives an empty configuration; the packaged one is
    // not used in its place.
    if (Engine::FileExists(testConfig)) {
        if (!Engine::ReadWholeFile(testConfig, config)) config.clear();
    } else {
        config = device.Resources().LoadText(utility::GameConfigName).value_or("");
    }
    // Runs after the version values are set, so a configuration line with the same key, such as
    // "resversion", wins over them.
    readFromText(config);
    Engine::Debug::Log(getString());
}

void GameConfigParams::dispose()
{
    m_dic.clear();
    DllVersion = 0;
    PackVersion.clear();
    ResVersion.clear();
    FullVersion.clear();
}

bool GameConfigParams::isForgien(const std::string& platformorlan)
{
    return platformorlan == "ko" || platformorlan == "hk" || platformorlan == "en" || platformorlan == "vn";
}

bool GameConfigParams::isForgienPath(const std::string& path)
{
    // The tag may stand anywhere in the path, even inside a longer name: "trunk_english" matches
    // "trunk_en".
    for (const char* tag : {"trunk_ko", "trunk_hk", "trunk_en", "trunk_vn"})
        if (path.find(tag) != std::string::npos) return true;
    return false;
}

std::string GameConfigParams::UnescapeURL(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%2" is copied as it stands. For
        // "%2F" the digits 2 and 15 give 2 * 16 + 15 = 47, which is "/". Decoded characters are
        // not looked at again, so "%252F" becomes "%2F".
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}
