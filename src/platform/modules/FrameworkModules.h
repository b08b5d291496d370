// The names of the framework's own code modules. Component types register under these names, and
// the six pre-compiled modules whose metadata the boot supplements are among them.
#pragma once

#include <string>
#include <vector>

namespace Engine {

inline constexpr const char* CoreRuntimeModule = "Engine.Runtime";    // exceptions, logger interface
inline constexpr const char* SystemModule = "Engine.System";          // device, settings, culture
inline constexpr const char* SystemCoreModule = "Engine.System.Core"; // HTTP client, transport
inline constexpr const char* GeneralModule = "General";               // wire protocol, lockstep, buses
inline constexpr const char* EngineCoreModule = "Engine.Core";        // scene graph, components, log
inline constexpr const char* EngineUIModule = "Engine.UI";            // the UI system
inline constexpr const char* PluginModule = "Stagehand";              // the framework itself: boot, binders

// The engine's root namespace, and the engine UI module's namespace, as they start full names.
inline constexpr const char* EngineRootNamespace = "Engine";
inline constexpr const char* EngineUINamespace = "Engine.UI";

// Every framework module, in the order the framework module references them.
std::vector<std::string> FrameworkModuleNames();
// The six pre-compiled modules whose supplementary metadata the boot loads, in boot order.
std::vector<std::string> PrecompiledModuleNames();

} // namespace Engine
