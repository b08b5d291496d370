// The device the engine runs as: platform identity, data directories, packaged resources,
// settings store, screen, safe area and cut-outs, device model and operating system, whether
// the application is playing, and the system browser that opens URLs. There is one current device per process; tests
// make a fresh emulated one in a temporary folder and the demo emulates an Android phone.
//
// An emulated device keeps everything below its root folder:
//   device.json                 the profile (model, system, screen, safe area, cut-outs)
//   data/                       the writable data directory, with settings.json
//   app/Data/                   the application data path (editors: project/Assets/)
//     PackagedData/             the packaged data directory
//     Resources/<name>.txt      the packaged text resources
#pragma once

#include "platform/math/Rect.h"
#include "platform/services/DeviceProfile.h"
#include "platform/services/PackagedResources.h"
#include "platform/services/PlatformId.h"
#include "platform/services/SettingsStore.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class Device {
public:
    // The current device; when none was set, a Linux player rooted under $XDG_DATA_HOME/stagehand
    // (or ~/.local/share/stagehand), made on first use. The reference stays valid until the next
    // SetCurrent; code that may outlive that holds CurrentShared() instead.
    static Device& Current();
    // The current device as a shared pointer.
    static std::shared_ptr<Device> CurrentShared();
    // Makes device the current one; nullptr goes back to the default device.
    static void SetCurrent(std::shared_ptr<Device> device);
    // A device whose folders live under rootFolder (made when missing). The profile comes from
    // rootFolder/device.json when it exists and is valid, else from the platform's defaults
    // (and is then written there). Throws Engine::ArgumentException for an empty folder name and
    // Engine::IOException when the folders cannot be made.
    static std::shared_ptr<Device> CreateEmulated(const std::string& rootFolder, PlatformId platform);
    // Where the default device lives: $XDG_DATA_HOME/stagehand or $HOME/.local/share/stagehand.
    static std::string DefaultRootFolder();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The platform the device runs as.
    PlatformId Platform() const { return m_Platform; }
    // The folder all of this device's files live under.
    const std::string& RootFolder() const { return m_Root; }
    // The writable data directory, a plain path (no trailing "/").
    std::string WritableDataDirectory() const { return m_WritableData; }
    // The packaged data directory: a "file://" URL on Android and web, a plain path elsewhere.
    std::string PackagedDataDirectory() const;
    // The plain path of the packaged data directory on every platform (for tests and tools).
    std::string PackagedDataPath() const { return m_PackagedData; }
    // The application data path, a plain path.
    std::string ApplicationDataPath() const { return m_ApplicationData; }
    // The packaged text resources.
    PackagedResources& Resources() { return *m_Resources; }
    // The key-value settings store (the file settings.json in the writable data directory).
    SettingsStore& Settings() { return *m_Settings; }

    // Screen width in pixels.
    int ScreenWidth() const;
    // Screen height in pixels.
    int ScreenHeight() const;
    // Sets the screen size (a rotation, a resized window); negative sizes raise
    // Engine::ArgumentOutOfRangeException. The safe area and cut-outs are left as they are.
    void SetScreenSize(int width, int height);
    // The part of the screen clear of notches and rounded corners, in pixels from the bottom left.
    Rect SafeArea() const;
    // Sets the safe area.
    void SetSafeArea(const Rect& area);
    // The display cut-outs, in pixels from the bottom left.
    std::vector<Rect> CutOuts() const;
    // Sets the display cut-outs.
    void SetCutOuts(std::vector<Rect> cutOuts);
    // The device model ("Stagehand Emulated Phone").
    std::string DeviceModel() const;
    // The operating system ("Android OS 13 / API-33").
    std::string OperatingSystem() const;
    // Sets model and operating system.
    void SetSystemInfo(const std::string& deviceModel, const std::string& operatingSystem);
    // The whole current profile.
    DeviceProfile Profile() const;
    // Writes the current profile to rootFolder/device.json, so the next start sees it.
    void SaveProfile() const;

    // Whether the application is playing (false for an editor outside play mode). Default true.
    bool IsPlaying() const;
    // Sets whether the application is playing.
    void SetPlaying(bool playing);

    // What opens a URL in a real browser; a host program with a desktop may set one.
    using BrowserHandler = std::function<void(const std::string& url)>;
    // Asks the system browser to open an absolute http or https URL and returns true; anything
    // else (another scheme, no host, white space or control characters) is refused with a
    // warning and false, because the URLs come from text that may come from outside (links in
    // chat, mail, server notices). An emulated device has no browser: it records the URL
    // (OpenedUrls) and hands it to the browser handler when one is set.
    bool OpenUrl(const std::string& url);
    // Every URL that OpenUrl handed on, oldest first.
    std::vector<std::string> OpenedUrls() const;
    // Sets the handler that opens URLs for real; an empty one only records them.
    void SetBrowserHandler(BrowserHandler handler);

private:
    Device(std::string root, PlatformId platform);

    std::string m_Root;
    PlatformId m_Platform;
    std::string m_WritableData;
    std::string m_ApplicationData;
    std::string m_PackagedData;
    std::unique_ptr<PackagedResources> m_Resources;
    std::unique_ptr<SettingsStore> m_Settings;

    // guards the profile, the playing flag and the browser's record (read by diagnostics threads)
    mutable std::mutex m_Mutex;
    DeviceProfile m_Profile;
    bool m_Playing = true;
    std::vector<std::string> m_OpenedUrls;
    BrowserHandler m_BrowserHandler;
};

} // namespace Engine
