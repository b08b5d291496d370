// The game platform's login SDK. This build has no such SDK: the bridge only logs and never calls
// back.
#pragma once

#include <functional>
#include <string>

class TapSDKBridge {
public:
    // Called when the SDK has started (never in this build).
    using InitCallback = std::function<void(bool succeeded)>;
    // Receives the login's authorisation data as JSON text (never in this build).
    using AuthDataCallback = std::function<void(const std::string& authData)>;

    // Would start the SDK; logs that this is not the TAP platform.
    static void InitSDK(const InitCallback& callback);
    // Would log in; logs that this is not the TAP platform.
    static void Login(const AuthDataCallback& authDataCallback);
    // Would log out; does nothing.
    static void Logout();
    // Would set the user id; does nothing.
    static void SetUserID(const std::string& userID);
};
