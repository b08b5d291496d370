// The platforms the engine can run as, and their names for command lines and logs.
#pragma once

#include <optional>
#include <string>

namespace Engine {

enum class PlatformId {
    Android,
    IOS,
    WindowsEditor,
    WindowsPlayer,
    MacEditor,
    MacPlayer,
    LinuxEditor,
    LinuxPlayer,
    Web
};

// The enumerator's name ("Android", "WindowsEditor", ...).
std::string PlatformIdName(PlatformId platform);
// The platform of a name as PlatformIdName writes it (case-insensitive); empty when unknown.
std::optional<PlatformId> ParsePlatformId(const std::string& name);
// True for the three editors.
bool IsEditorPlatform(PlatformId platform);
// True for Android and iOS.
bool IsMobilePlatform(PlatformId platform);

} // namespace Engine
