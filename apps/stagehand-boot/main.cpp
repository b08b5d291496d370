// stagehand-boot: runs the first scene of the application (the start-up component and the boot
// screen's text) on an emulated device until the game module's start-up component has taken
// over, printing every log line with its level. Without arguments it is the demo: it publishes the
// sample game module to a temporary update-server folder (a newer module than the packaged one),
// serves it on a free loopback port and boots a fresh emulated phone against it. After the
// hand-over it can render the game: in a window until it is closed, or offscreen for a number of
// frames with screenshots, with input replayed from a script under a fixed frame time.
#include "../common/CommandLine.h"
#include "BootScene.h"
#include "DemoServer.h"
#include "GameView.h"
#include "Publisher.h"

#include "boot/GameConfigParams.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/http/DownloadRequest.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/DesktopDisplay.h"
#include "platform/services/Device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const Description =
    "Runs the boot of the application on an emulated device until the game module's start-up\n"
    "component \"SDKLogo\" is attached and started, printing every log line with its level. A boot that\n"
    "hands over ends with one summary line (module version, where it came from, time to the hand-over);\n"
    "one that stops prints the boot screen's message and, in English, what failed.\n"
    "\n"
    "Without arguments: the demo. It publishes the sample module Quill into a temporary update-server\n"
    "folder (module version 2 on the server, 1 in the package), serves it on a free loopback port and\n"
    "boots a fresh emulated Android phone against it, showing the download's progress.\n"
    "\n"
    "After the hand-over the game can be seen: --window shows it in a window (mouse and wheel as touch\n"
    "and scroll) until the window is closed; --frames N --screenshot FILE.png runs N frames offscreen\n"
    "(no display needed) and writes the last one; --script FILE replays input, one action a line:\n"
    "  press X Y | move X Y | release | wheel DX DY | key left|right|up|down | wait FRAMES\n"
    "(X and Y in screen pixels from the bottom-left corner, '#' starts a comment). With --frames or\n"
    "--script every frame takes 1/60 s of game time, so a run repeats exactly.";

// Game time per frame when frames are counted or input is replayed: the same pictures every run.
constexpr double FixedFrameSeconds = 1.0 / 60;

struct Options {
    std::string package;
    std::string device;
    Engine::PlatformId platform = Engine::PlatformId::Android;
    bool exitAfterHandover = false;
    double timeout = 120;
    // --- after the hand-over
    bool window = false;
    std::int64_t frames = 0; // 0: not counted
    std::string screenshot;
    std::map<std::int64_t, std::string> shots; // frame (from the hand-over) -> PNG file
    std::shared_ptr<Engine::ScriptedInput> script;
    std::int64_t shrink = 0; // 0: to fit the desktop in a window, 3 offscreen

    bool ShowsTheGame() const { return window || frames > 0; }
    bool FixedFrameTime() const { return frames > 0 || script; }
};

std::string TempFolder(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Removes a folder that the run made for itself, however the run ends.
struct TemporaryFolder {
    std::string path;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// The line that ends a successful boot: which module runs, where it came from, how long it took.
void PrintSummary(const BootScene& scene, double seconds)
{
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2f", seconds);
    std::string version = GameConfigParams::getParam("dllversion");
    std::string source = scene.codeUpdate->moduleSource;
    std::cout << "[Host] handed over: game module version " << (version.empty() ? "?" : version)
              << ", source: " << (source.empty() ? "built in" : source) << ", " << elapsed << " s after the start"
              << std::endl;
}

// The whole factor the phone's screen is shrunk by: the one asked for; in a window the smallest
// that fits the desktop (90 % of its usable area, so the title bar fits too); offscreen a third,
// which keeps a software renderer quick.
int ScreenDivisor(const Options& options, const Engine::Device& device)
{
    if (options.shrink > 0) return static_cast<int>(options.shrink);
    if (!options.window) return 3;
    std::optional<Engine::DesktopArea> desktop = Engine::UsableDesktopArea();
    if (!desktop) return 3; // opening the window will say what is wrong
    int divisor = 1;
    while (divisor < 10 && (device.ScreenWidth() / divisor > desktop->width * 9 / 10 ||
                            device.ScreenHeight() / divisor > desktop->height * 9 / 10))
        ++divisor;
    return divisor;
}

// Shrinks the emulated phone by a whole factor: screen, safe area and cut-outs alike, so that the
// game lays itself out for the smaller screen as it would for the phone.
void ShrinkScreen(Engine::Device& device, int divisor)
{
    if (divisor <= 1) return;
    const float f = static_cast<float>(divisor);
    auto shrink = [f](Engine::Rect r) { return Engine::Rect(r.x / f, r.y / f, r.width / f, r.height / f); };
    device.SetScreenSize(device.ScreenWidth() / divisor, device.ScreenHeight() / divisor);
    device.SetSafeArea(shrink(device.SafeArea()));
    std::vector<Engine::Rect> cutOuts = device.CutOuts();
    for (Engine::Rect& cutOut : cutOuts) cutOut = shrink(cutOut);
    device.SetCutOuts(cutOuts);
}

// Renders the game after the hand-over: the frames asked for (writing the screenshots on the way),
// or in a window until it is closed; a window whose frames are counted holds the last one until
// it is closed.
int RunGame(const Options& options, Engine::PlayerLoop& loop, Engine::ManualClock* fixedClock)
{
    const Engine::Device& device = Engine::Device::Current();
    GameView view(options.window, device.ScreenWidth(), device.ScreenHeight(), options.script);
    if (options.window) {
        int left = 0, top = 0;
        view.WindowPosition(left, top);
        std::cout << "[Host] window " << device.ScreenWidth() << " x " << device.ScreenHeight() << " at " << left
                  << "," << top << "; close it to end" << std::endl;
    }
    for (std::int64_t frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        auto frameStart = std::chrono::steady_clock::now();
        view.BeforeFrame();
        if (view.QuitRequested()) return 0;
        if (fixedClock) fixedClock->Advance(FixedFrameSeconds);
        loop.RunFrame(); // renders, and shows the frame in the window
        if (auto shot = options.shots.find(frame); shot != options.shots.end()) {
            view.WriteLastFrame(shot->second);
            std::cout << "[Host] wrote frame " << frame << " to " << shot->second << std::endl;
        }
        if (options.window) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    if (!options.screenshot.empty()) {
        view.WriteLastFrame(options.screenshot);
        std::cout << "[Host] wrote frame " << options.frames << " to " << options.screenshot << std::endl;
    }
    if (!options.window) return 0;
    std::cout << "[Host] frame " << options.frames << " stays shown; close the window to end" << std::endl;
    while (!view.QuitRequested()) {
        view.ShowLastFrameAgain();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Runs frames until the hand-over, a boot-screen message or the time-out (on the real clock, or a
// fixed frame time when frames are counted or input replayed), then what the options ask for.
int RunBoot(const Options& options)
{
    TemporaryFolder madeHere;
    if (options.device.empty()) madeHere.path = TempFolder("stagehand-device");
    const std::string deviceDir = options.device.empty() ? madeHere.path : options.device;
    auto device = Engine::Device::CreateEmulated(deviceDir, options.platform);
    Engine::Device::SetCurrent(device);
    if (!options.package.empty()) InstallPackage(options.package, *device);
    std::cout << "[Host] device " << Engine::PlatformIdName(options.platform) << " at " << deviceDir
              << (madeHere.path.empty() ? "" : " (removed when the run ends)") << std::endl;
    // the device goes before its folder does
    struct DeviceReset {
        ~DeviceReset() { Engine::Device::SetCurrent(nullptr); }
    } deviceReset;

    if (options.ShowsTheGame()) ShrinkScreen(*device, ScreenDivisor(options, *device));

    std::shared_ptr<Engine::ManualClock> fixedClock;
    std::shared_ptr<Engine::IClock> clock;
    if (options.FixedFrameTime()) clock = fixedClock = std::make_shared<Engine::ManualClock>();
    else clock = std::make_shared<Engine::RealClock>();
    Engine::PlayerLoop loop(clock);
    BootScene scene = BuildBootScene();
    auto started = std::chrono::steady_clock::now();
    size_t shownBytes = 0;
    int shownPercent = -1;
    bool downloadSaved = false;
    bool handedOver = false;
    double handOverSeconds = 0;
    auto secondsSinceStart = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    for (;;) {
        if (fixedClock) fixedClock->Advance(FixedFrameSeconds);
        loop.RunFrame();
        if (auto& download = scene.codeUpdate->dllwww) {
            size_t bytes = download->BytesReceived();
            int percent = static_cast<int>(download->Progress() * 100);
            if (bytes != shownBytes || percent != shownPercent) {
                std::cout << "[Progress] game module download: " << bytes << " bytes (" << percent << "%)" << std::endl;
                shownBytes = bytes;
                shownPercent = percent;
            }
        }
        // the boot sets the index only once the module is in the cache
        if (!downloadSaved && scene.codeUpdate->loadServerFileIndex >= 1) {
            downloadSaved = true;
            std::error_code error;
            auto size = fs::file_size(scene.codeUpdate->ResourceRoot() + CodeUpdate::GAME_DLL, error);
            if (!error)
                std::cout << "[Progress] game module download: " << size << " bytes (100%), verified and saved"
                          << std::endl;
        }
        if (!handedOver && scene.HandedOver()) {
            handedOver = true; // the game's start line was the last one logged
            handOverSeconds = secondsSinceStart();
            if (options.exitAfterHandover || options.ShowsTheGame()) {
                PrintSummary(scene, handOverSeconds);
                if (options.ShowsTheGame()) return RunGame(options, loop, fixedClock.get());
                return 0;
            }
        }
        std::string message = scene.Message();
        if (!handedOver && !message.empty()) {
            std::cout << "[Host] the boot stopped with the message: " << message << "\n";
            std::cout << "[Host] what failed: "
                      << (scene.codeUpdate->stopReason.empty() ? "(not told)" : scene.codeUpdate->stopReason)
                      << std::endl;
            return 1;
        }
        if (secondsSinceStart() > options.timeout) {
            if (handedOver) {
                PrintSummary(scene, handOverSeconds);
                return 0;
            }
            std::cout << "[Host] no hand-over within " << options.timeout << " s" << std::endl;
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int RunDemo(Options options)
{
    std::string work = TempFolder("stagehand-demo");
    std::string serverDir = work + "/server";
    fs::create_directories(serverDir);
    DemoServer server(serverDir);
    std::cout << "[Host] demo update server " << server.BaseUrl() << " serving " << serverDir << std::endl;

    PublishOptions publish;
    publish.modulePath = QUILL_MODULE_PATH;
    publish.version = "1.0.2";
    publish.moduleVersion = 2;
    publish.serverOut = serverDir;
    auto published = Publish(publish);
    std::cout << "[Host] published " << published.moduleName << " module version 2, digest " << published.moduleDigest
              << std::endl;

    PublishOptions package = publish;
    package.version = "1.0.1";
    package.moduleVersion = 1;
    package.serverOut.clear();
    package.packageOut = work + "/package";
    package.updateServer = server.BaseUrl();
    package.config = {{"openlog", "none"}};
    Publish(package);
    std::cout << "[Host] packaged module version 1 in " << package.packageOut << std::endl;

    options.package = package.packageOut;
    if (options.device.empty()) options.device = work + "/device";
    options.exitAfterHandover = !options.ShowsTheGame();
    options.timeout = 60;
    int code = RunBoot(options);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return code;
}

// A PNG file that can be written: its folder exists. The problem, or nothing.
std::optional<std::string> CheckPngPath(const std::string& option, const std::string& path)
{
    if (path.empty()) return option + " needs a file name";
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder)) return option + " " + path + ": no folder " + folder.string();
    return std::nullopt;
}

// Checks the options of what happens after the hand-over and reads the script and the shots into
// the options. The problem, or nothing.
std::optional<std::string> CheckGameOptions(Options& options, const std::vector<std::string>& shots,
                                            const std::string& scriptPath)
{
    if (options.exitAfterHandover && options.ShowsTheGame())
        return std::string("--exit-after-handover cannot go with --window or --frames");
    if (!options.screenshot.empty() && options.frames == 0) return std::string("--screenshot needs --frames");
    if (!shots.empty() && options.frames == 0) return std::string("--shot needs --frames");
    if (!scriptPath.empty() && !options.ShowsTheGame()) return std::string("--script needs --frames or --window");
    if (!options.screenshot.empty())
        if (auto problem = CheckPngPath("--screenshot", options.screenshot)) return problem;
    for (const std::string& shot : shots) {
        const size_t colon = shot.find(':');
        const std::string number = shot.substr(0, colon);
        std::int64_t frame = 0;
        const bool digits = !number.empty() && number.size() <= 9 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        if (colon == std::string::npos || !digits || (frame = std::stoll(number)) < 1 || frame > options.frames)
            return "--shot " + shot + ": give N:FILE.png with N a frame from 1 to --frames";
        if (auto problem = CheckPngPath("--shot", shot.substr(colon + 1))) return problem;
        options.shots[frame] = shot.substr(colon + 1);
    }
    if (!scriptPath.empty()) {
        std::ifstream file(scriptPath, std::ios::binary);
        if (!file || fs::is_directory(scriptPath)) return "--script " + scriptPath + ": cannot be read";
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        options.script = std::make_shared<Engine::ScriptedInput>();
        try {
            options.script->Load(text);
        } catch (const std::exception& error) {
            return "--script " + scriptPath + ": " + error.what();
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string platform = "Android";

    CLI::App app(Description, "stagehand-boot");
    app.add_option("--package", options.package, "a package folder (stagehand-publish --package-out), installed first");
    app.add_option("--device", options.device, "the emulated device's folder (default: a fresh temporary one)");
    app.add_option("--platform", platform, "Android, IOS, WindowsPlayer, WindowsEditor, MacPlayer, Web, ...")
        ->check(CLI::Validator(
            [](std::string& name) { return Engine::ParsePlatformId(name) ? "" : "unknown platform '" + name + "'"; },
            ""))
        ->capture_default_str();
    app.add_flag("--exit-after-handover", options.exitAfterHandover,
                 "end right after the hand-over (otherwise the game runs until the time-out)");
    Stagehand::Apps::AddNumber(app, "--timeout", options.timeout, "give up after this many seconds", 0.001, 1e9)
        ->capture_default_str();
    app.add_flag("--window", options.window,
                 "after the hand-over show the game in a window until it is closed (needs a display)");
    Stagehand::Apps::AddWholeNumber(app, "--frames", options.frames,
                                    "after the hand-over run this many frames (offscreen unless --window)",
                                    std::int64_t{1}, std::int64_t{10000000});
    app.add_option("--screenshot", options.screenshot, "write the last of the --frames to this PNG file");
    std::vector<std::string> shots;
    app.add_option("--shot", shots, "N:FILE.png, write frame N (counted from the hand-over) too; repeatable");
    std::string scriptPath;
    app.add_option("--script", scriptPath, "replay the input script in this file from the hand-over on");
    Stagehand::Apps::AddWholeNumber(app, "--shrink", options.shrink,
                                    "shrink the phone's screen by this factor (default: to fit the desktop in a "
                                    "window, 3 offscreen)",
                                    std::int64_t{1}, std::int64_t{10});
    app.footer("Without --package it is the demo, with the other options as given.\n"
               "exit codes: 0 handed over (and the window closed or the frames run), 1 the boot stopped with a\n"
               "            boot-screen message or ran out of time, or the game could not be shown,\n"
               "            2 bad arguments");
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
    options.platform = *Engine::ParsePlatformId(platform);
    if (!options.package.empty() && !fs::is_directory(fs::path(options.package) / "Resources"))
        return Stagehand::Apps::BadArguments(app, options.package + " is no package folder (no Resources/ inside)");
    if (auto problem = CheckGameOptions(options, shots, scriptPath)) return Stagehand::Apps::BadArguments(app, *problem);

    Engine::Debug::SetConsoleOutput(true);
    try {
        return options.package.empty() ? RunDemo(options) : RunBoot(options);
    } catch (const std::exception& error) {
        std::cout << "[Host] " << error.what() << std::endl;
        return 1;
    }
}
