// The inert login-SDK bridge of this build.
#include "boot/TapSDKBridge.h"

#include "platform/core/Debug.h"

void TapSDKBridge::InitSDK(const InitCallback&)
{
    Engine::Debug::Log("非TAP平台不初始化<color =#00FF00>TapSDK</color>");
}

void TapSDKBridge::Login(const AuthDataCallback&)
{
    // the login step has nothing to wait for off the TAP platform, so it ends at once
    Engine::Debug::Log("非TAP平台不执行");
}

void TapSDKBridge::Logout() {}

void TapSDKBridge::SetUserID(const std::string&) {}
