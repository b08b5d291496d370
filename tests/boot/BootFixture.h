// A boot on an emulated device against real loopback update servers (a primary and a backup),
// run frame by frame under the manual clock: the first scene holds the boot screen's text at
// "UIRoot/Text" and a root object with the start-up component.
#pragma once

#include "BootStatics.h"
#include "support/TestHttpServer.h"

#include "boot/CodeUpdate.h"
#include "diagnostics/RemoteLogSender.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/http/DownloadRequest.h"
#include "platform/http/GetRequest.h"
#include "platform/http/Http.h"
#include "platform/ui/graphics/Text.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace BootTest {

class BootFixture : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        RemoteLogSender::IsLogToFile = false;
        RemoteLogSender::SendUDP = false;
        RemoteLogSender::IpAddress.clear();
        RemoteLogSender::Port = 0;
    }
    void TearDown() override
    {
        loop.reset();
        RemoteLogSender::Parameters.reset();
        DeviceFixture::TearDown();
    }

    // "http://127.0.0.1:<port>" of a server: the form of "updateserver" and "backupdate".
    static std::string Base(const TestHttpServer& server)
    {
        return "http://127.0.0.1:" + std::to_string(server.Port());
    }
    // The text percent-encoded the way a configuration file may carry an address.
    static std::string Encoded(const std::string& url)
    {
        std::string out;
        for (char c : url) out += c == ':' ? "%3A" : c == '/' ? "%2F" : std::string(1, c);
        return out;
    }
    // The server path of a file in the resource folder of the platform, below a sub-path.
    std::string ServerPath(const std::string& file, const std::string& subPath = "") const
    {
        return subPath + "/ABResources/" + folder + "_All/" + file;
    }

    // Packages the version file, the build information and the base configuration, with the
    // primary server as "updateserver" (percent-encoded) and the channel "test".
    void Package(const std::string& version = "1.2.3\nabc.5\nGeneral:g1", const std::string& extraConfig = "",
                 Engine::PlatformId platform = Engine::PlatformId::Android)
    {
        UseDevice(platform);
        folder = UrlManager::GetPlatformFolderForAssetBundles(platform).value_or("");
        device->Resources().Put("version", version);
        device->Resources().Put("info", "build 2026-12-23 10:00");
        device->Resources().Put("GameConfig",
                                "market,test\nupdateserver," + Encoded(Base(primary)) + "\n" + extraConfig);
    }
    // The resource root of the device (Android and iOS).
    std::string Root() const { return device->WritableDataDirectory() + "/ABResources/" + folder + "/"; }

    // Builds the first scene and runs its first frame.
    void StartBoot()
    {
        loop = std::make_unique<Engine::PlayerLoop>(clock);
        Engine::SceneObject* ui = Engine::SceneObject::Create("UIRoot");
        screen = Engine::SceneObject::Create("Text", ui)->AttachComponent<Engine::UI::Text>();
        boot = Engine::SceneObject::Create("Main")->AttachComponent<CodeUpdate>();
        boot->httpGetTimeoutSeconds = 5;
        loop->StepFrame(frame);
    }

    // A request of the boot is on its way.
    bool InFlight() const
    {
        auto pending = [](const auto& request) { return request && !request->IsDone(); };
        return pending(boot->resPthWww) || pending(boot->webRequest) || pending(boot->loadServerVersionWww) ||
               pending(boot->dllwww) || pending(boot->localDllWww);
    }
    // Runs frames until the condition holds; before each frame it waits (bounded, real time)
    // for a request of the boot that is on its way, so that answers never depend on speed.
    // Not for phases in which a request stalls: use Advance there.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (InFlight()) Engine::Http::WaitForCompleted(3.0);
            if (done()) return true;
            loop->StepFrame(frame);
        }
        return done();
    }
    // Runs frames that take no game time until the condition holds, waiting briefly (real time)
    // between them: for phases in which a request of the boot stalls. Game time stands still
    // meanwhile, so a machine that is slow to deliver the request cannot let the watchdog (which
    // counts game time) step in before the test moves the clock on itself.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            Engine::Http::WaitForCompleted(0.02);
            loop->StepFrame(0.0);
        }
        return done();
    }
    // Runs frames for the seconds without waiting for anything.
    void Advance(double seconds)
    {
        for (double t = 0; t < seconds; t += frame) loop->StepFrame(frame);
    }
    std::string ScreenText() const { return screen->GetText(); }

    LogCapture log;
    TestHttpServer primary;
    TestHttpServer backup;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::PlayerLoop> loop;
    CodeUpdate* boot = nullptr;
    Engine::UI::Text* screen = nullptr;
    std::string folder = "Android";
    double frame = 0.25; // a binary fraction: frame times add up exactly
};

} // namespace BootTest
