// Names of the platforms.
#include "platform/services/PlatformId.h"

#include <array>
#include <cctype>
#include <utility>

namespace Engine {

namespace {

// Ties each platform to its text in one table, which is searched in both directions, so a name
// that is written can be parsed again. A new enumerator needs a row here and a larger array size;
// without the row it prints as "Unknown" and cannot be parsed.
constexpr std::array<std::pair<PlatformId, const char*>, 9> kNames{{
    {PlatformId::Android, "Android"},
    {PlatformId::IOS, "IOS"},
    {PlatformId::WindowsEditor, "WindowsEditor"},
    {PlatformId::WindowsPlayer, "WindowsPlayer"},
    {PlatformId::MacEditor, "MacEditor"},
    {PlatformId::MacPlayer, "MacPlayer"},
    {PlatformId::LinuxEditor, "LinuxEditor"},
    {PlatformId::LinuxPlayer, "LinuxPlayer"},
    {PlatformId::Web, "Web"},
}};

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    // Both texts must end together, so "Web" matches neither "We" nor "WebX".
    return i == a.size() && b[i] == '\0';
}

} // namespace

std::string PlatformIdName(PlatformId platform)
{
    for (const auto& [id, name] : kNames) {
        if (id == platform) {
            return name;
        }
    }
    return "Unknown";
}

std::optional<PlatformId> ParsePlatformId(const std::string& name)
{
    for (const auto& [id, text] : kNames) {
        if (EqualsIgnoringCase(name, text)) {
            return id;
        }
    }
    return std::nullopt;
}

bool IsEditorPlatform(PlatformId platform)
{
    return platform == PlatformId::WindowsEditor || platform == PlatformId::MacEditor ||
           platform == PlatformId::LinuxEditor;
}

bool IsMobilePlatform(PlatformId platform) { return platform == PlatformId::Android || platform == PlatformId::IOS; }

} // namespace Engine
