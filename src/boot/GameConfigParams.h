// The process-wide string parameter table of the boot and the framework, and the version fields
// of the last parsed version file; the parsers of the version file and the base configuration.
// Main thread only.
#pragma once

#include "platform/modules/FrameworkModules.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class GameConfigParams {
public:
    static inline const std::string KEY_Version = "Version";
    static inline const std::string KEY_UpdateServer = "updateserver";
    static inline const std::string KEY_PLATFORM = "platform";

    // Digest of the game module named by the last parsed version file.
    static inline std::string DllMD5;
    // Game-module version of the last parsed version file.
    static inline std::int64_t DllVersion = 0;
    // The full version without its last dot-separated part.
    static inline std::string PackVersion;
    // The last dot-separated part of the full version.
    static inline std::string ResVersion;
    // First line of the last parsed version file.
    static inline std::string FullVersion;
    // The parameter table, in the order the keys were first set.
    static inline std::vector<std::pair<std::string, std::string>> m_dic;
    // Pre-compiled modules whose supplementary metadata is loaded at boot, in load order: the
    // core runtime library, the system library, the system core library, the framework module
    // General, the engine core module and the plug-in module.
    static inline std::vector<std::string> AOTMetaAssemblyFiles = {Engine::CoreRuntimeModule, Engine::SystemModule,
                                                                   Engine::SystemCoreModule,  Engine::GeneralModule,
                                                                   Engine::EngineCoreModule,  Engine::PluginModule};
    // Digest of each module's metadata file, from line 3 on of the last parsed version file.
    static inline std::map<std::string, std::string> m_aotMD5;

    // The override file in the writable data directory that replaces the packaged base
    // configuration (utility::GameConfigName) when present.
    static inline const std::string TestConfigFileName = "TestConfig.txt";

    // Sets or replaces the value of key.
    static void setParam(const std::string& key, const std::string& p);
    // The value under the key, or "" when absent.
    static std::string getParam(const std::string& value);
    // Whether the key is present (an empty value counts as present).
    static bool hasParam(const std::string& key);
    // The table as text: "key,value" CR LF per entry; an empty value as "#key,1" CR LF.
    static std::string getString();
    // Parses a base configuration text into the table.
    static void readFromText(const std::string& text);
    // Parses a version file (LF or CR LF line ends): 0 for an empty text, 1 when it holds no
    // usable module line, else 2.
    static int parserVersion(const std::string& verstr);
    // Loads the packaged version file and the base configuration, once per process.
    static void LoadBaseConfig();
    // Empties the table and resets the version fields.
    static void dispose();
    // True for the tags "ko", "hk", "en" and "vn".
    static bool isForgien(const std::string& platformorlan);
    // True when the path contains "trunk_ko", "trunk_hk", "trunk_en" or "trunk_vn".
    static bool isForgienPath(const std::string& path);

    // Percent-decodes a URL text ("%2F" to "/"); a "%" not followed by two hex digits stays.
    static std::string UnescapeURL(const std::string& text);
};
