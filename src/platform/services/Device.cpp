// The emulated device: its folder layout, profile and the process-wide current device.
#include "platform/services/Device.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/BrowserUrl.h"
#include "platform/services/WholeFile.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Builds a device from a root folder: creates the folder tree, opens the resources and settings
// stores in it, then loads the profile or writes a default one. Setters change the profile in
// memory only, and SaveProfile puts it on disk. One mutex per device guards the profile, play
// flag, URL list and browser handler, while the folder paths are set in the constructor and read
// without it. A separate global mutex guards the current device, which is created on first request
// unless SetCurrent supplied one.
constexpr const char* kProfileFile = "device.json";
constexpr const char* kSettingsFile = "settings.json";

std::mutex g_CurrentMutex;
std::shared_ptr<Device> g_Current;

void MakeFolder(const std::string& path)
{
    std::error_code error;
    // An existing directory is no error here. The error_code overloads let a failure surface as an
    // IOException that names the path.
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error)) {
        throw IOException("Cannot create the folder " + path + ": " +
                          (error ? error.message() : std::string("not a directory")));
    }
}

// An absolute, normalised path without a trailing "/", so that "file://" + path is a URL and
// joining with "/" + name never doubles the separator.
std::string NormalisedFolder(const std::string& folder)
{
    // With the working directory /work, "dev/../phone/" becomes "/work/phone/", and the loop below
    // cuts it to "/work/phone". The size test keeps a bare "/" from becoming empty.
    std::string path = fs::absolute(fs::path(folder)).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool IsUrlPlatform(PlatformId platform) { return platform == PlatformId::Android || platform == PlatformId::Web; }

} // namespace

Device::Device(std::string root, PlatformId platform) : m_Root(std::move(root)), m_Platform(platform)
{
    m_WritableData = m_Root + "/data";
    // the editors run from a project's asset folder, so that the folder beside the project is
    // two levels above it; the players and phones from the installed application's data folder
    m_ApplicationData = m_Root + (IsEditorPlatform(platform) ? "/project/Assets" : "/app/Data");
    m_PackagedData = m_ApplicationData + "/PackagedData";
    const std::string resources = m_ApplicationData + "/Resources";
    // The folders must exist before the two stores are built on them and before SaveProfile writes
    // into the root. A failure throws out of the constructor, so no half-built device is handed
    // out.
    for (const std::string& folder : {m_Root, m_WritableData, m_ApplicationData, m_PackagedData, resources}) {
        MakeFolder(folder);
    }
    m_Resources = std::make_unique<PackagedResources>(resources);
    m_Settings = std::make_unique<SettingsStore>(m_WritableData + "/" + kSettingsFile);

    const DeviceProfile defaults = DefaultDeviceProfile(platform);
    const std::string profilePath = m_Root + "/" + kProfileFile;
    std::string text;
    if (ReadWholeFile(profilePath, text)) {
        // Only ArgumentException falls back to the defaults; any other exception ends the
        // construction.
        try {
            m_Profile = DeviceProfileFromJson(text, defaults);
        } catch (const ArgumentException& error) {
            // the file is left alone so that a typo costs nothing but a start with defaults
            Debug::LogError(std::string("Ignoring ") + profilePath + ": " + error.what());
            m_Profile = defaults;
        }
    } else {
        // The profile must be assigned before SaveProfile, which serialises the member. The next
        // start then reads this file instead of taking this branch.
        m_Profile = defaults;
        SaveProfile();
    }
}

std::shared_ptr<Device> Device::CreateEmulated(const std::string& rootFolder, PlatformId platform)
{
    if (rootFolder.empty()) {
        throw ArgumentException("Device root folder must not be empty");
    }
    // Normalised first, because the constructor derives every path by appending to the root.
    return std::shared_ptr<Device>(new Device(NormalisedFolder(rootFolder), platform));
}

std::string Device::DefaultRootFolder()
{
    // XDG asks to ignore a relative XDG_DATA_HOME
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/stagehand";
    }
    std::string home;
    // An empty HOME counts as unset, so the password database is asked next and /tmp is the last
    // resort.
    if (const char* value = std::getenv("HOME"); value != nullptr && value[0] != '\0') {
        home = value;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        home = entry->pw_dir;
    } else {
        home = "/tmp";
    }
    return home + "/.local/share/stagehand";
}

std::shared_ptr<Device> Device::CurrentShared()
{
    std::lock_guard lock(g_CurrentMutex);
    // Tested and created under one lock, so that simultaneous first callers share one device.
    // After SetCurrent(nullptr) the next call creates a default device again.
    if (!g_Current) {
        g_Current = CreateEmulated(DefaultRootFolder(), PlatformId::LinuxPlayer);
    }
    return g_Current;
}

// The reference does not share ownership; a caller that must outlast a SetCurrent should hold
// CurrentShared() instead.
Device& Device::Current() { return *CurrentShared(); }

void Device::SetCurrent(std::shared_ptr<Device> device)
{
    std::lock_guard lock(g_CurrentMutex);
    g_Current = std::move(device);
}

std::string Device::PackagedDataDirectory() const
{
    return IsUrlPlatform(m_Platform) ? "file://" + m_PackagedData : m_PackagedData;
}

int Device::ScreenWidth() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.ScreenWidth;
}

int Device::ScreenHeight() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.ScreenHeight;
}

void Device::SetScreenSize(int width, int height)
{
    // Checked before anything is stored, so a rejected call leaves the old size intact. Zero is
    // accepted.
    if (width < 0 || height < 0) {
        throw ArgumentOutOfRangeException("Screen size must not be negative");
    }
    std::lock_guard lock(m_Mutex);
    m_Profile.ScreenWidth = width;
    m_Profile.ScreenHeight = height;
}

Rect Device::SafeArea() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.SafeArea;
}

void Device::SetSafeArea(const Rect& area)
{
    std::lock_guard lock(m_Mutex);
    m_Profile.SafeArea = area;
}

std::vector<Rect> Device::CutOuts() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.CutOuts;
}

void Device::SetCutOuts(std::vector<Rect> cutOuts)
{
    std::lock_guard lock(m_Mutex);
    m_Profile.CutOuts = std::move(cutOuts);
}

std::string Device::DeviceModel() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.DeviceModel;
}

std::string Device::OperatingSystem() const
{
    std::lock_guard lock(m_Mutex);
    return m_Profile.OperatingSystem;
}

void Device::SetSystemInfo(const std::string& deviceModel, const std::string& operatingSystem)
{
    std::lock_guard lock(m_Mutex);
    m_Profile.DeviceModel = deviceModel;
    m_Profile.OperatingSystem = operatingSystem;
}

DeviceProfile Device::Profile() const
{
    // One lock covers the whole copy, so its fields belong together; separate getter calls may
    // straddle a change.
    std::lock_guard lock(m_Mutex);
    return m_Profile;
}

// Profile() takes and releases the mutex before the write starts, so no getter waits for the disk.
// Do not call this with m_Mutex held.
void Device::SaveProfile() const { WriteFileAtomically(m_Root + "/" + kProfileFile, DeviceProfileToJson(Profile())); }

bool Device::IsPlaying() const
{
    std::lock_guard lock(m_Mutex);
    return m_Playing;
}

void Device::SetPlaying(bool playing)
{
    std::lock_guard lock(m_Mutex);
    m_Playing = playing;
}

bool Device::OpenUrl(const std::string& url)
{
    if (!IsBrowserUrl(url)) {
        Debug::LogWarning("Not opening a link that is not an http or https URL: " + PrintableUrl(url));
        return false;
    }
    BrowserHandler handler;
    {
        std::lock_guard lock(m_Mutex);
        // Recorded even when no handler is set; rejected links never get here.
        m_OpenedUrls.push_back(url);
        // Copied so that SetBrowserHandler can replace the member while this call still runs the
        // old handler.
        handler = m_BrowserHandler;
    }
    // called outside the lock: a handler may well ask the device something
    if (handler) {
        handler(url);
    }
    // True means the URL passed the check and was recorded, not that a handler ran.
    return true;
}

std::vector<std::string> Device::OpenedUrls() const
{
    std::lock_guard lock(m_Mutex);
    return m_OpenedUrls;
}

void Device::SetBrowserHandler(BrowserHandler handler)
{
    std::lock_guard lock(m_Mutex);
    m_BrowserHandler = std::move(handler);
}

} // namespace Engine
