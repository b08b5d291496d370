// The inert login-SDK bridge: its two log lines, and no callback ever runs.
#include "boot/TapSDKBridge.h"
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <vector>

// Calls all four bridge functions and checks that neither callback runs and that exactly two plain
// log lines come out.
TEST(TapSDKBridgeTest, LogsAndNeverCallsBack)
{
    std::vector<std::string> lines;
    int hook = Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Log) lines.push_back(message);
    });
    bool called = false;
    TapSDKBridge::InitSDK([&](bool) { called = true; });
    TapSDKBridge::Login([&](const std::string&) { called = true; });
    TapSDKBridge::Logout();
    TapSDKBridge::SetUserID("u1");
    Engine::Debug::RemoveLogHook(hook);
    EXPECT_FALSE(called);
    // The whole vector is compared, so an extra line, a missing one or a changed order fails as
    // well.
    EXPECT_EQ(lines, (std::vector<std::string>{"非TAP平台不初始化<color =#00FF00>TapSDK</color>", "非TAP平台不执行"}));
}
