// The channel SDK bridge: calls on the SDK's Java singleton, in the order the SDK expects.
#include "boot/PlatformAPI.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/core/Debug.h"

namespace MVSDKIOS::ChannelAPI {

// Forwards calls to one Java object kept in sPlatInst. init has to come first: it fetches that
// object, gives the SDK the name of the callback object and starts the platform. The other
// forwarded calls get the object through Instance, which logs an error and gives null while there
// is none. Bridge errors are logged and not thrown, and release drops the object so that init can
// run again.
std::mutex PlatformAPI::locker;
Engine::JavaObject PlatformAPI::sPlatInst;

namespace {

constexpr const char* kPlatformClass = "com.mevora.android.channel.PlatformAPI";
constexpr const char* kCallbackClass = "com.mevora.android.channel.vexa.VexaCallback";

void Report(const std::string& operation, const std::string& error)
{
    Engine::Debug::LogError("PlatformAPI." + operation + ": " + error);
}

// The SDK object, or null with an error logged when init has not run.
const Engine::JavaObject* Instance(const char* operation)
{
    if (PlatformAPI::sPlatInst.IsNull()) {
        Report(operation, "the channel SDK is not initialised (call init first)");
        return nullptr;
    }
    return &PlatformAPI::sPlatInst;
}

void CallVoid(const char* operation, const std::string& method, const std::vector<Engine::JavaArg>& args)
{
    // The call is skipped when there is no SDK object; Instance has already logged why.
    if (const Engine::JavaObject* sdk = Instance(operation))
        if (auto done = sdk->Call(method, args); !done) Report(operation, done.Error());
}

bool CallBool(const char* operation, const std::string& method, const std::vector<Engine::JavaArg>& args)
{
    const Engine::JavaObject* sdk = Instance(operation);
    if (!sdk) return false;
    auto answer = sdk->CallBool(method, args);
    if (!answer) Report(operation, answer.Error());
    // False stands for a refusal by the SDK, a failed call and a missing SDK object alike; only
    // the log tells them apart.
    return answer.Ok() && answer.Value();
}

} // namespace

void PlatformAPI::init(const std::string& jsonParams)
{
    std::lock_guard<std::mutex> guard(locker);
    // Tested under the lock, so a second thread waits for the first and then finds the object in
    // place.
    if (!sPlatInst.IsNull()) return;

    auto platformClass = Engine::JavaBridge::FindClass(kPlatformClass);
    if (!platformClass) return Report("init", platformClass.Error());
    auto instance = platformClass.Value().CallStaticObject("getInstance");
    // Released before the result is checked, so the error returns below do not have to do it.
    platformClass.Value().Release();
    if (!instance) return Report("init", instance.Error());
    // A call can succeed and still return null, so this is tested apart from the call error.
    if (instance.Value().IsNull()) return Report("init", std::string(kPlatformClass) + ".getInstance returned null");
    sPlatInst = std::move(instance.Value());

    auto callback = Engine::JavaBridge::Construct(kCallbackClass);
    if (!callback) return Report("init", callback.Error());
    // The object name is set before the platform starts, and a failure to set it skips the start.
    if (auto named = callback.Value().Call("setVexaObjName", {sCbObjName}); !named) Report("init", named.Error());
    else if (auto started = callback.Value().Call("initPlatform", {jsonParams}); !started)
        Report("init", started.Error());
    callback.Value().Release();
}

void PlatformAPI::login(const nlohmann::json& jsonParams)
{
    // A new object is built so that no other member reaches the SDK. Parameters that are not a
    // JSON object, such as an array, are sent as {"mode":null}.
    nlohmann::json forwarded = nlohmann::json::object();
    // a missing "mode" is passed on as null: the SDK decides what a login without one means
    forwarded["mode"] = jsonParams.is_object() && jsonParams.contains("mode") ? jsonParams["mode"] : nlohmann::json();
    CallVoid("login", "login", {forwarded.dump()});
}

void PlatformAPI::logout(const std::string& jsonParams) { CallVoid("logout", "logout", {jsonParams}); }

void PlatformAPI::onExit() { CallVoid("onExit", "onExit", {}); }

// Also false before init has run, so an early answer does not show that the channel lacks the
// function.
bool PlatformAPI::isFuncAvailable(std::int32_t func) { return CallBool("isFuncAvailable", "isFuncAvailable", {func}); }

bool PlatformAPI::callFunction(std::int32_t func, const std::string& jsonParams)
{
    return CallBool("callFunction", "callFunction", {func, jsonParams});
}

void PlatformAPI::openAppPage(const std::string& key, const std::string& jsonParams)
{
    CallVoid("openAppPage", "openAppPage", {key, jsonParams, nullptr});
}

void PlatformAPI::release()
{
    // Takes the same lock as init, so the object cannot be dropped while init is still using it.
    std::lock_guard<std::mutex> guard(locker);
    sPlatInst.Release();
}

} // namespace MVSDKIOS::ChannelAPI
