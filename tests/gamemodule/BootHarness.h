// A boot of the first scene under the manual clock, against a real loopback update server that
// serves a published sample module: the package and server folders come from the publisher, the
// device is a fresh emulated Android phone in a temporary folder, and every log line is kept.
#pragma once

#include "support/TestHttpServer.h"

#include "BootScene.h"
#include "Publisher.h"

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/http/Http.h"
#include "platform/services/Device.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class BootHarness {
public:
    // Whether the publish is signed: not at all, the server folder and the package's key, or
    // the server folder alone (a package without a key).
    enum class Signing { None, Both, ServerOnly };

    // Publishes module version 2 (version 1.0.2) to the server and version 1 (1.0.1) into the package.
    explicit BootHarness(Signing signing = Signing::None)
    {
        char pattern[] = "/tmp/stagehand-gamemodule-XXXXXX";
        root = mkdtemp(pattern);
        if (signing != Signing::None) keyFiles = MakeKeyPair(root + "/keys/update");
        PublishOptions server;
        server.modulePath = QUILL_MODULE_PATH;
        server.version = "1.0.2";
        server.moduleVersion = 2;
        server.serverOut = root + "/server";
        if (signing != Signing::None) server.signKey = keyFiles.first;
        published = Publish(server);

        PublishOptions package = server;
        package.version = "1.0.1";
        package.moduleVersion = 1;
        package.serverOut.clear();
        package.signKey.clear();
        if (signing == Signing::Both) package.publicKey = keyFiles.second;
        package.packageOut = root + "/package";
        package.updateServer = http.Url("");
        if (!package.updateServer.empty() && package.updateServer.back() == '/') package.updateServer.pop_back();
        package.config = {{"openlog", "none"}};
        Publish(package);

        for (const auto& entry : fs::recursive_directory_iterator(root + "/server"))
            if (entry.is_regular_file())
                http.Bytes("/" + fs::relative(entry.path(), root + "/server").generic_string(), Read(entry.path()));

        device = Engine::Device::CreateEmulated(root + "/device", Engine::PlatformId::Android);
        Engine::Device::SetCurrent(device);
        InstallPackage(package.packageOut, *device);
        hook = Engine::Debug::AddLogHook(
            [this](const std::string& message, const std::string&, Engine::LogType) { log.push_back(message); });
    }

    ~BootHarness()
    {
        Engine::Debug::RemoveLogHook(hook);
        Engine::Device::SetCurrent(nullptr);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The server path of the published module.
    std::string ModulePath() const
    {
        return "/ABResources/Android_All/" + published.moduleFile + "_MD5" + published.moduleDigest;
    }
    // The cached module and the cached module's version file on the device.
    std::string CachedModule() const { return device->WritableDataDirectory() + "/ABResources/Android/quill"; }
    std::string CachedVersionFile() const
    {
        return device->WritableDataDirectory() + "/ABResources/Android/dllversion.bytes";
    }

    // Boots once, as a fresh start of the application on the same device; true when the game's
    // start-up component took over, false when the boot stopped with a message (in `message`).
    // The boot's account of where the module came from and of what stopped it is kept in
    // moduleSource and stopReason.
    bool Boot(int maxFrames = 20000)
    {
        ResetBootState();
        log.clear();
        message.clear();
        moduleSource.clear();
        stopReason.clear();
        Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
        BootScene scene = BuildBootScene();
        auto finish = [&](bool handedOver) {
            moduleSource = scene.codeUpdate->moduleSource;
            stopReason = scene.codeUpdate->stopReason;
            return handedOver;
        };
        for (int frame = 0; frame < maxFrames; ++frame) {
            // a transfer on loopback takes real time: give it a moment before the frame moves the
            // manual clock, so the watchdog only fires for a request that really stalls
            Engine::Http::WaitForCompleted(0.002);
            loop.StepFrame(1.0 / 60);
            if (scene.HandedOver()) return finish(true);
            message = scene.Message();
            if (!message.empty()) return finish(false);
        }
        message = "(no hand-over)";
        return finish(false);
    }

    // The packaged module on the device.
    std::string PackagedModule() const { return device->PackagedDataPath() + "/ABResources/Android/quill"; }
    // The server path of the server's version file.
    static std::string ServerVersionPath() { return "/ABResources/Android_All/version.bytes"; }

    // How many log lines contain the text.
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    static std::vector<uint8_t> Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string ReadText(const fs::path& path)
    {
        auto bytes = Read(path);
        return {bytes.begin(), bytes.end()};
    }
    static void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string root;
    std::pair<std::string, std::string> keyFiles; // private and public key of a signed publish
    TestHttpServer http;
    PublishResult published;
    std::shared_ptr<Engine::Device> device;
    std::vector<std::string> log;
    std::string message;
    std::string moduleSource;
    std::string stopReason;
    int hook = 0;
};
