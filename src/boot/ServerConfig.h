// Accessors of the session data (SceneData) for the game module, the server choice and the
// login token; the user id is also kept in the settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ServerConfig {
public:
    static inline std::int32_t serverId = 1;
    static inline std::string serverName = "1区";
    static inline std::optional<std::string> switchingUserInfo;
    static inline std::optional<std::string> token;

    // The test server on the local network that initLocalTest points the session at.
    static inline std::string localTestCenterServer = "192.168.1.100";
    // The channel name of a local test session.
    static inline std::string localTestChannel = "localtest";

    // Each pair reads and writes the SceneData field of the same name.
    static std::optional<std::string> center_server();
    static void center_server(std::optional<std::string> value);
    static std::string channel();
    static void channel(const std::string& value);
    static std::string flag();
    static void flag(const std::string& value);
    static std::int32_t market();
    static void market(std::int32_t value);
    static std::string sign();
    static void sign(const std::string& value);
    static std::int32_t single_port();
    static void single_port(std::int32_t value);
    static std::optional<std::string> single_server();
    static void single_server(std::optional<std::string> value);
    static std::string userID();
    // Sets the user id and stores it in the settings store under "userId".
    static void userID(const std::string& value);
    static std::int32_t playDuration();
    static void playDuration(std::int32_t value);
    static bool isAdult();
    static void isAdult(bool value);
    // Reads and writes the login token.
    static std::optional<std::string> Token();
    static void Token(std::optional<std::string> value);

    // Fills the session with the values of a local test run.
    static void initLocalTest();
};
