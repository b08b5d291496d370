// The game module's way to the publisher's channel SDK: every call is forwarded over the Java
// bridge to the SDK's Java singleton, which init fetches once.
#pragma once

#include "platform/bridge/JavaObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <string>

namespace MVSDKIOS::ChannelAPI {

class PlatformAPI {
public:
    // The scene object to which the SDK delivers its callbacks.
    static constexpr const char* sCbObjName = "SDKInterface";
    // Guards init, so that two threads starting the SDK at once start it once.
    static std::mutex locker;
    // The SDK's Java singleton once init has run (null before).
    static Engine::JavaObject sPlatInst;

    // Fetches the SDK singleton and initialises the SDK with a callback object; later calls do
    // nothing once it succeeded.
    static void init(const std::string& jsonParams);
    // Starts a login; only the "mode" member of the parameters is passed on.
    static void login(const nlohmann::json& jsonParams);
    // Logs the account out.
    static void logout(const std::string& jsonParams);
    // Tells the SDK that the game exits.
    static void onExit();
    // True when the channel offers the function (an APIConst function id).
    static bool isFuncAvailable(std::int32_t func);
    // Calls a channel function; true when the SDK accepted the call.
    static bool callFunction(std::int32_t func, const std::string& jsonParams);
    // Opens a page of the channel's app.
    static void openAppPage(const std::string& key, const std::string& jsonParams);

    // Lets go of the SDK singleton, so that the next init runs again (a host restarting the SDK).
    static void release();
};

} // namespace MVSDKIOS::ChannelAPI
