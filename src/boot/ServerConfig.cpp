// Session accessors, and the local test session.
#include "boot/ServerConfig.h"

#include "boot/SceneData.h"
#include "platform/services/Device.h"

// Passes session values through to the static fields of SceneData, so a value set here is also
// what direct readers of SceneData see. The login token is the exception, as it is held in this
// class. Setting the user id writes the settings store as well, and initLocalTest reads that
// stored id back before it fills the session through the same setters.
std::optional<std::string> ServerConfig::center_server() { return SceneData::center_server; }
void ServerConfig::center_server(std::optional<std::string> value) { SceneData::center_server = std::move(value); }
std::string ServerConfig::channel() { return SceneData::channel; }
void ServerConfig::channel(const std::string& value) { SceneData::channel = value; }
std::string ServerConfig::flag() { return SceneData::flag; }
void ServerConfig::flag(const std::string& value) { SceneData::flag = value; }
std::int32_t ServerConfig::market() { return SceneData::market; }
void ServerConfig::market(std::int32_t value) { SceneData::market = value; }
std::string ServerConfig::sign() { return SceneData::sign; }
void ServerConfig::sign(const std::string& value) { SceneData::sign = value; }
std::int32_t ServerConfig::single_port() { return SceneData::single_port; }
void ServerConfig::single_port(std::int32_t value) { SceneData::single_port = value; }
std::optional<std::string> ServerConfig::single_server() { return SceneData::single_server; }
void ServerConfig::single_server(std::optional<std::string> value) { SceneData::single_server = std::move(value); }
std::string ServerConfig::userID() { return SceneData::userID; }

void ServerConfig::userID(const std::string& value)
{
    SceneData::userID = value;
    // The key must stay the one initLocalTest reads, or the id set here would not be found there.
    Engine::Device::Current().Settings().SetString("userId", value);
}

std::int32_t ServerConfig::playDuration() { return SceneData::playDuration; }
void ServerConfig::playDuration(std::int32_t value) { SceneData::playDuration = value; }
bool ServerConfig::isAdult() { return SceneData::isAdult; }
void ServerConfig::isAdult(bool value) { SceneData::isAdult = value; }
std::optional<std::string> ServerConfig::Token() { return token; }
void ServerConfig::Token(std::optional<std::string> value) { token = std::move(value); }

void ServerConfig::initLocalTest()
{
    // With no stored id this yields "fff", and the setter then writes "fff" to the store.
    userID(Engine::Device::Current().Settings().GetString("userId", "fff"));
    // These calls overwrite what the session held; single_server, playDuration, isAdult and the
    // token keep their values.
    center_server(localTestCenterServer);
    single_port(8080);
    flag("hi");
    sign("test");
    channel(localTestChannel);
    market(0);
}
