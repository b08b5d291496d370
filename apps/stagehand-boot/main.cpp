// stagehand-boot: runs the first scene of the application (the start-up component and the boot
// screen's text) on an emulated device until the game module's start-up component has taken
// over, printing every log line with its level. Without --package it is the demo: it publishes the
// sample game module to a temporary update-server folder (a newer module than the packaged one),
// serves it on a free loopback port and boots a fresh emulated phone against it. After the
// hand-over it can render the game: in a window until it is closed, or offscreen for a number of
// frames with screenshots, with input replayed from a script under a fixed frame time.
#include "../common/CommandLine.h"
#include "BootScene.h"
#include "DemoServer.h"
#include "GameRun.h"
#include "Publisher.h"

#include "boot/GameConfigParams.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/http/DownloadRequest.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The text repeats values set elsewhere: the module versions in RunDemo, 1/64 s from
// GameRunOptions::FixedFrameSeconds. A change there needs one here.
const char* const Description =
    "Runs the boot of the application on an emulated device until the game module's start-up\n"
    "component \"SDKLogo\" is attached and started, printing every log line with its level. A boot that\n"
    "hands over ends with one summary line (module version, where it came from, time to the hand-over);\n"
    "one that stops prints the boot screen's message and, in English, what failed.\n"
    "\n"
    "Without --package: the demo. It publishes the sample module Quill into a temporary update-server\n"
    "folder (module version 2 on the server, 1 in the package), serves it on a free loopback port and\n"
    "boots a fresh emulated Android phone against it, showing the download's progress.\n"
    "\n"
    "After the hand-over the game can be seen: --window shows it in a window (mouse and wheel as touch\n"
    "and scroll) until the window is closed; --frames N --screenshot FILE.png runs N frames offscreen\n"
    "(no display needed) and writes the last one; --script FILE replays input, one action a line:\n"
    "  press X Y | move X Y | release | wheel DX DY | key left|right|up|down | wait FRAMES\n"
    "(X and Y in screen pixels from the bottom-left corner, '#' starts a comment). With --frames or\n"
    "--script every frame takes 1/64 s of game time, so a run repeats exactly.";

// Filled by main and CheckGameOptions before anything runs. An empty package selects the demo, and
// an empty device folder makes RunBoot create one of its own.
struct Options {
    std::string package;
    std::string device;
    Engine::PlatformId platform = Engine::PlatformId::Android;
    bool exitAfterHandover = false;
    // Seconds of real time from the first boot frame, even when the game's clock is fixed. It no
    // longer applies once RunGame has taken over.
    double timeout = 120;
    GameRunOptions game; // what happens after the hand-over
};

// Creates a new, uniquely named folder and returns its path; removing it is the caller's task.
std::string TempFolder(const std::string& prefix)
{
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and the length stays the same.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Removes a folder that the run made for itself, however the run ends.
struct TemporaryFolder {
    // Empty means that the run made no folder, and then nothing is removed.
    std::string path;
    ~TemporaryFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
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
    // Reads codeUpdate without a check: callers print the summary only after HandedOver() returned
    // true, which needs the component.
    std::string source = scene.codeUpdate->moduleSource;
    std::cout << "[Host] handed over: game module version " << (version.empty() ? "?" : version)
              << ", source: " << (source.empty() ? "built in" : source) << ", " << elapsed << " s after the start"
              << std::endl;
}

// Runs frames until the hand-over, a boot-screen message or the time-out (on the real clock, or a
// fixed frame time when frames are counted or input replayed), then what the options ask for.
int RunBoot(const Options& options)
{
    // Locals are destroyed in reverse order, so the folder, declared first, goes last: after the
    // player loop, the current-device setting and the local device handle. It stays empty when
    // --device names a folder, so a folder of the user's is kept.
    TemporaryFolder madeHere;
    if (options.device.empty()) madeHere.path = TempFolder("stagehand-device");
    const std::string deviceDir = options.device.empty() ? madeHere.path : options.device;
    auto device = Engine::Device::CreateEmulated(deviceDir, options.platform);
    Engine::Device::SetCurrent(device);
    // Installed before the scene exists, so the boot finds the packaged files from its first
    // frame.
    if (!options.package.empty()) InstallPackage(options.package, *device);
    std::cout << "[Host] device " << Engine::PlatformIdName(options.platform) << " at " << deviceDir
              << (madeHere.path.empty() ? "" : " (removed when the run ends)") << std::endl;
    // the device goes before its folder does
    struct DeviceReset {
        ~DeviceReset() { Engine::Device::SetCurrent(nullptr); }
    } deviceReset;

    // Done before the player loop and the scene are built, so nothing is laid out for the
    // full-sized phone first.
    if (options.game.ShowsTheGame()) ShrinkScreen(*device, ScreenDivisor(options.game, *device));

    std::shared_ptr<Engine::ManualClock> fixedClock;
    std::shared_ptr<Engine::IClock> clock;
    // Both pointers share one ManualClock: the loop reads it through clock, while this function
    // and RunGame advance it through fixedClock. With the real clock fixedClock stays null, which
    // is how both know not to advance.
    if (options.game.FixedFrameTime()) clock = fixedClock = std::make_shared<Engine::ManualClock>();
    else clock = std::make_shared<Engine::RealClock>();
    Engine::PlayerLoop loop(clock);
    BootScene scene = BuildBootScene();
    // Real time, taken after installing the package and building the scene, so neither counts
    // towards the time-out or the reported boot time.
    auto started = std::chrono::steady_clock::now();
    size_t shownBytes = 0;
    // No real percentage is -1, so the first look at a download prints a line even at 0 bytes.
    int shownPercent = -1;
    bool downloadSaved = false;
    bool handedOver = false;
    double handOverSeconds = 0;
    auto secondsSinceStart = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    for (;;) {
        // The clock moves before the frame, so the first frame already sees 1/64 s, and 64 frames
        // make one second of game time however long they really take.
        if (fixedClock) fixedClock->Advance(GameRunOptions::FixedFrameSeconds);
        loop.RunFrame();
        // Null while there is no download request. The loop polls far more often than the numbers
        // change, so a line is printed only when the bytes or the whole percentage differ from the
        // last ones shown.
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
            // Set before the size is read, so the step is handled once even when the file cannot
            // be measured.
            downloadSaved = true;
            std::error_code error;
            // With an error code a missing file costs only the progress line instead of ending the
            // boot with an exception.
            auto size = fs::file_size(scene.codeUpdate->ResourceRoot() + CodeUpdate::GAME_DLL, error);
            if (!error)
                std::cout << "[Progress] game module download: " << size << " bytes (100%), verified and saved"
                          << std::endl;
        }
        // HandedOver() needs a call in each frame to note when the logo appears; once it has
        // returned true it is not asked again.
        if (!handedOver && scene.HandedOver()) {
            handedOver = true; // the game's start line was the last one logged
            handOverSeconds = secondsSinceStart();
            // There are three ways on from here: show the game, end at once, or, with neither
            // asked for, stay in this loop until the time-out, which then counts as success.
            if (options.exitAfterHandover || options.game.ShowsTheGame()) {
                PrintSummary(scene, handOverSeconds);
                // RunGame continues on the same loop and clock, so game time runs on from the boot
                // without a jump. Its result is the program's exit code.
                if (options.game.ShowsTheGame()) return RunGame(options.game, loop, fixedClock.get());
                return 0;
            }
        }
        // Read after the hand-over check: text on the boot screen counts as a failure only while
        // the game has not taken over.
        std::string message = scene.Message();
        if (!handedOver && !message.empty()) {
            std::cout << "[Host] the boot stopped with the message: " << message << "\n";
            std::cout << "[Host] what failed: "
                      << (scene.codeUpdate->stopReason.empty() ? "(not told)" : scene.codeUpdate->stopReason)
                      << std::endl;
            return 1;
        }
        if (secondsSinceStart() > options.timeout) {
            // After a hand-over the time-out is the normal end. The summary gives the time
            // recorded at the hand-over, not the time until now: a boot that took 2 s still
            // reports 2.00 after a 120 s run.
            if (handedOver) {
                PrintSummary(scene, handOverSeconds);
                return 0;
            }
            std::cout << "[Host] no hand-over within " << options.timeout << " s" << std::endl;
            return 1;
        }
        // Gives the processor away between frames, which holds the boot to at most about 100
        // frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Takes the options by value, since it fills in the package and device for RunBoot without
// touching the caller's copy.
int RunDemo(Options options)
{
    std::string work = TempFolder("stagehand-demo");
    std::string serverDir = work + "/server";
    fs::create_directories(serverDir);
    // Started before anything is published because the package made below must contain its URL,
    // and the port is known only once the server is bound. It has to outlive RunBoot, which
    // downloads from it.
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

    // Starts as a copy, so both use the same module file, then replaces what differs. Clearing
    // serverOut matters: otherwise version 1 would also be published into the server folder that
    // holds version 2.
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
    // A device folder inside the work folder is removed with it, while one given with --device
    // lies outside and remains. Either way the path is not empty, so RunBoot makes no temporary
    // folder.
    if (options.device.empty()) options.device = work + "/device";
    // With nothing to show, the demo ends at the hand-over instead of running until the time-out.
    options.exitAfterHandover = !options.game.ShowsTheGame();
    options.timeout = 60;
    int code = RunBoot(options);
    std::error_code ignored;
    // RunBoot has returned by now, so its player loop and device are gone before their files are.
    fs::remove_all(work, ignored);
    return code;
}

// A PNG file that can be written: its folder exists. The problem, or nothing.
std::optional<std::string> CheckPngPath(const std::string& option, const std::string& path)
{
    // Reached, for example, by "--shot 5:", where nothing follows the colon.
    if (path.empty()) return option + " needs a file name";
    // A bare name such as "out.png" has an empty parent path and means the current folder, so it
    // passes. Only the folder is checked; a file that cannot be written shows up when the frame is
    // captured.
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder)) return option + " " + path + ": no folder " + folder.string();
    return std::nullopt;
}

// Checks the options of what happens after the hand-over and reads the script and the shots into
// the options. The problem, or nothing.
std::optional<std::string> CheckGameOptions(Options& options, const std::vector<std::string>& shots,
                                            const std::string& scriptPath)
{
    if (options.exitAfterHandover && options.game.ShowsTheGame())
        return std::string("--exit-after-handover cannot go with --window or --frames");
    // Without a frame count there is no last frame to write. Zero can stand for "not given"
    // because the parser accepts --frames only from 1.
    if (!options.game.screenshot.empty() && options.game.frames == 0) return std::string("--screenshot needs --frames");
    if (!shots.empty() && options.game.frames == 0) return std::string("--shot needs --frames");
    if (!scriptPath.empty() && !options.game.ShowsTheGame()) return std::string("--script needs --frames or --window");
    if (!options.game.screenshot.empty())
        if (auto problem = CheckPngPath("--screenshot", options.game.screenshot)) return problem;
    for (const std::string& shot : shots) {
        // Split at the first colon, so later ones stay in the file name: "12:a:b.png" is frame 12
        // and file "a:b.png".
        const size_t colon = shot.find(':');
        const std::string number = shot.substr(0, colon);
        std::int64_t frame = 0;
        // Digits only, so signs and spaces are refused. Nine of them fit the conversion below
        // without overflow and are more than the largest --frames, 10000000, needs.
        const bool digits = !number.empty() && number.size() <= 9 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        // The order matters: std::stoll runs only after the digit check has passed, since it would
        // throw on text without a number. With --frames 100, "100:a.png" passes while "0:a.png"
        // and "101:a.png" are refused.
        if (colon == std::string::npos || !digits || (frame = std::stoll(number)) < 1 || frame > options.game.frames)
            return "--shot " + shot + ": give N:FILE.png with N a frame from 1 to --frames";
        if (auto problem = CheckPngPath("--shot", shot.substr(colon + 1))) return problem;
        // A second shot for the same frame replaces the first one's file name.
        options.game.shots[frame] = shot.substr(colon + 1);
    }
    if (!scriptPath.empty()) {
        std::ifstream file(scriptPath, std::ios::binary);
        // Opening a folder as a stream can succeed on some platforms, so folders are refused
        // explicitly.
        if (!file || fs::is_directory(scriptPath)) return "--script " + scriptPath + ": cannot be read";
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        options.game.script = std::make_shared<Engine::ScriptedInput>();
        // A script that does not load becomes a bad argument with exit code 2, reported before the
        // boot starts rather than after the hand-over.
        try {
            options.game.script->Load(text);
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
    // Kept as text for the parser and for the default shown in the help; it becomes a PlatformId
    // after parsing.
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
    app.add_flag("--window", options.game.window,
                 "after the hand-over show the game in a window until it is closed (needs a display)");
    // The lower bound of 1 leaves 0 free to mean that the option was not given; --shrink does the
    // same.
    Stagehand::Apps::AddWholeNumber(app, "--frames", options.game.frames,
                                    "after the hand-over run this many frames (offscreen unless --window)",
                                    std::int64_t{1}, std::int64_t{10000000});
    app.add_option("--screenshot", options.game.screenshot, "write the last of the --frames to this PNG file");
    std::vector<std::string> shots;
    app.add_option("--shot", shots, "N:FILE.png, write frame N (counted from the hand-over) too; repeatable");
    std::string scriptPath;
    app.add_option("--script", scriptPath, "replay the input script in this file from the hand-over on");
    Stagehand::Apps::AddWholeNumber(app, "--shrink", options.game.shrink,
                                    "shrink the phone's screen by this factor (default: to fit the desktop in a "
                                    "window, 3 offscreen)",
                                    std::int64_t{1}, std::int64_t{10});
    app.footer("The demo takes the other options as given.\n"
               "exit codes: 0 handed over (and the window closed or the frames run), 1 the boot stopped with a\n"
               "            boot-screen message or ran out of time, or the game could not be shown,\n"
               "            2 bad arguments");
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
    // Dereferenced without a check because the validator on --platform has already refused names
    // that ParsePlatformId does not know.
    options.platform = *Engine::ParsePlatformId(platform);
    // InstallPackage makes the same check, but its exception would end in exit code 1; here it
    // counts as a bad argument, with code 2.
    if (!options.package.empty() && !fs::is_directory(fs::path(options.package) / "Resources"))
        return Stagehand::Apps::BadArguments(app, options.package + " is no package folder (no Resources/ inside)");
    if (auto problem = CheckGameOptions(options, shots, scriptPath))
        return Stagehand::Apps::BadArguments(app, *problem);

    // Switched on before the boot, so its first log lines are printed too.
    Engine::Debug::SetConsoleOutput(true);
    try {
        return options.package.empty() ? RunDemo(options) : RunBoot(options);
    } catch (const std::exception& error) {
        // Failures thrown during setup, by the window or by a screenshot end here as one line
        // among the other host output, with exit code 1.
        std::cout << "[Host] " << error.what() << std::endl;
        return 1;
    }
}
