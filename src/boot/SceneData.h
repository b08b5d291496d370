// The data of the running session: channel, the loaded game module, device and player facts.
// The boot writes the channel, the whole-package flag and the module; the game module reads and
// writes the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class LoadedModule;
}

class SceneData {
public:
    // Channel id, from the parameter "market" at boot.
    static inline std::string _channelID;
    // The game module once loaded; it stays loaded for the rest of the process.
    static inline std::shared_ptr<Engine::LoadedModule> assembly;
    static inline std::int32_t availMem = 0;
    static inline std::int32_t totalMem = 0;
    static inline std::optional<std::string> center_server;
    static inline std::string channel = "test";
    static inline std::string flag = "hi";
    static inline std::optional<std::string> ip;
    // Whole-package build (from "packageall" or "fullpackage").
    static inline bool isPackageAll = false;
    static inline std::int32_t market = 0;
    static inline std::optional<std::string> phoneModel;
    static inline std::optional<std::string> systemVersion;
    static inline std::string sign = "test";
    static inline std::int32_t single_port = 0;
    static inline std::optional<std::string> single_server;
    static inline std::string userID = "p03";
    static inline std::int32_t playDuration = 1440;
    static inline bool isAdult = true;
};
