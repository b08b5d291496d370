// The start-up component of the first scene: it reads the base configuration and the packaged
// version file, fetches the per-channel resource-path file and the server version file from the
// update server (with a backup server), decides whether a newer game module must be downloaded,
// and hands over to the module steps (download to the cache, metadata supplement, load) and
// finally to the game module's own start-up component. A per-frame watchdog restarts every
// network step that stalls.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/http/BodyLimit.h"
#include "platform/ui/graphics/Text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Http {
class DownloadRequest;
class GetRequest;
} // namespace Engine::Http

class CodeUpdate : public Engine::Component {
    ENGINE_COMPONENT(CodeUpdate, "CodeUpdate")
public:
    CodeUpdate() = default;

    // --- state of the boot (initial values are set again by Init)

    // Progress of the to-cache download of the game module in percent (0 or 100).
    std::int32_t currentValue = 0;
    // Base location the game module is read from (a directory path or URL ending in "/").
    std::string dll_local_url;
    // Seconds after which a pending game-module read is abandoned (10 local, 60 from the server).
    float DLL_TIMEOUT = 10.0f;
    // Game-module version and digest of the packaged copy.
    std::int64_t dllLocalInlayVersion = 0;
    std::string dllLocalInLayMD5;
    // Game-module version and digest of the cached copy, from "dllversion.bytes".
    std::int64_t dllLocalVersion = 0;
    std::string dllLocalMD5;
    // Game-module version and digest in the server version file.
    std::int64_t dllServerVersion = 0;
    std::string dllServerMD5;
    // Pending to-cache download of the game module.
    std::shared_ptr<Engine::Http::DownloadRequest> dllwww;
    // A to-cache download is under way and watched.
    bool loadDllBegin = false;
    // Attempts left for the to-cache download.
    std::int32_t loadDllMaxCount = 5;
    // Real time since start-up at which the currently watched request began.
    float loadFileTime = 0.0f;
    // Attempts left for reading the game module.
    std::int32_t loadLocalDllMaxcount = 5;
    // 0 until the to-cache download has been saved, then 1.
    std::int32_t loadServerFileIndex = 0;
    // Pending request for the server version file.
    std::shared_ptr<Engine::Http::DownloadRequest> loadServerVersionWww;
    // Pending read of the game module (cache, package or server).
    std::shared_ptr<Engine::Http::DownloadRequest> localDllWww;
    // Attempts left for the resource-path file and the server version file (one shared counter).
    std::int32_t LocalServer = 10;
    // Full path of "dllversion.bytes" in the writable resource root.
    std::string localVersionFile;
    static constexpr std::int32_t TOTAL_SERVERFILE_LOADCOUNT = 1;
    static constexpr const char* RES_PATH = "res_path.txt";
    // Text of the resource-path file once received; empty until then.
    std::optional<std::string> resPathData;
    // URL of the server version file.
    std::string serverVersionPath;
    // The game module's assembly name, and the file base name of the module (it in lower case).
    static constexpr const char* GAME_ASSEMBLY = "Quill";
    static constexpr const char* GAME_DLL = "quill";
    // Pending request for the resource-path file (first method).
    std::shared_ptr<Engine::Http::DownloadRequest> resPthWww;
    // The boot screen's message text, found on first use.
    Engine::Ref<Engine::UI::Text> errorTxt;
    // The request of the second method for the resource-path file.
    std::shared_ptr<Engine::Http::GetRequest> webRequest;
    // First run after an install or a reinstall.
    bool isFirstRun = false;
    // Text of the packaged build information "info".
    std::string buildDataInfoStr;
    // Carried; not used by the boot.
    std::string versionStr;

    // Seconds after which a GET of the second method that never answers ends as a connection
    // error (so a silent server cannot hold the boot for ever).
    double httpGetTimeoutSeconds = 30.0;
    // The largest body accepted for "res_path.txt" and the version files, and for a game module
    // or metadata file: a server that announces or streams more is refused (its answer counts
    // as a failed request), so it cannot fill the device's memory.
    size_t textFileBodyLimit = size_t(1) << 20;
    size_t moduleBodyLimit = Engine::Http::DefaultMaxBodyBytes;

    // --- how the module steps ended (set again by Init)

    // The read budget of the game module was spent once and the version check ran again; a
    // second spent budget boots the packaged module instead of restarting once more.
    bool restartedAfterModuleReads = false;
    // The packaged module is read whatever the versions say: the cached and the server copies
    // could not be read, also after the restart.
    bool packagedModuleOnly = false;
    // This boot saved a downloaded module into the cache.
    bool moduleDownloaded = false;
    // Where the loaded game module came from: "package", "cache" or "download"; "" until loaded.
    std::string moduleSource;
    // What the last failed read of the game module met (URL and reason), for the stop reason.
    std::string lastModuleFailure;
    // When the boot screen shows a message: what failed, in English (file, server, error).
    std::string stopReason;

    // --- signed updates (a package without a public key boots unsigned, as it always did)

    // The packaged public key of signed updates; "" for a package without one.
    std::string updatePublicKey;
    // The SHA-256 of each server file that the server's verified signature file vouches for
    // (file name to lower-case hex); nothing until a signature file was verified.
    std::optional<std::map<std::string, std::string>> signedDigests;

    // --- the boot

    // Sets the default culture to "en-US" and every field to its initial value.
    void Init();
    // Applies a log setting: "none", "file" or host ":" port.
    void updateLogType(const std::string& logtype);
    // First method for fetching the resource-path file.
    Engine::Routine loadResPath();
    // Second method for fetching the resource-path file, with the fail-over to the backup server.
    Engine::Routine GetHttpFile(std::string url);
    // Applies the line of the resource-path file that matches the channel or package version.
    void GetResPath();
    // The text component at "UIRoot/Text" (looked up once), or null.
    Engine::UI::Text* GetErrorTxt();
    // Platform branch once the resource paths are applied.
    void Next();
    // Calls loadInlayVersion.
    void checkDllUpdate();
    // Installed-version check of the native builds, then the server version.
    void loadInlayVersion();
    // Installed-version check of the web build, then the server version.
    void checkWebGLUpdate();
    // Fetches the server version file.
    void loadServerVersion();
    // Fetches and parses the server version file.
    Engine::Routine loadServerVersionScript();
    // Compares cached, packaged and server module versions and chooses the next step.
    void loadLocalDllVersion();
    // Writes dllServerMD5 "." dllServerVersion as the whole "dllversion.bytes".
    void saveVersion();
    // Loads what is installed: starts LoadMetadata.
    void gotoNextScene();
    // Runs the module version check again after 0.1 s.
    void reStart();
    // Final hand-over: attaches the game module's binder.
    void gotoAutoUpdate();

    // --- the module steps (CodeUpdateModuleSteps.cpp)

    // Downloads the server's game module into the cache.
    Engine::Routine loadServerDllToLocalScript();
    // Supplements the metadata of the pre-compiled modules, then loads the game module.
    Engine::Routine LoadMetadata();
    // Reads, decompresses and loads the game module.
    Engine::Routine loadLocalDll();

    // --- helpers shared by the steps

    // Shows a message on the boot screen's text, when there is one, and logs as an error what
    // failed (the reason, in English), which stopReason keeps.
    void ShowBootMessage(const std::string& message, const std::string& reason);
    // Why a request failed: its error text, or that no bytes came, with the HTTP status.
    static std::string FailureOf(const Engine::Http::DownloadRequest& request);
    // The writable resource root (UrlManager.ResourcesRootPath).
    static std::string ResourceRoot();
    // Stops the routine running under the name, then starts it again with the new instance.
    void RestartRoutine(const std::string& name, Engine::Routine routine);
    // Real seconds since start-up minus loadFileTime.
    float ElapsedSinceLoad() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // Steps 1 to 6 of the boot, run on the first frame.
    Engine::Routine runBoot();
    // The four checks of the per-frame watchdog.
    void watchRequests();
    // False, with LoadMetadata started instead, when the packaged version file is missing or
    // incomplete; both installed-version checks stop there.
    bool packagedVersionReadable();
    // Takes the packaged module as the installed one, then fetches the server version.
    void usePackagedVersion();
    // One read of the game module failed: the next attempt, or what follows a spent budget.
    void moduleReadFailed(const std::string& failure);
    // The read budget is spent: the version check runs again the first time, the packaged module
    // is read the second time, and the boot stops when even that could not be read.
    void moduleReadBudgetSpent();
    // No module is left to load: "DLL 加载失败" and "------" on the boot screen.
    void moduleLoadFailed();
    // The server URL of the game module named by its digest, with the cache-busting suffix.
    static std::string ServerModuleUrl(const std::string& digest);
    // "" when the server's version file may be used: the package is unsigned, or the signature
    // file verifies and gives the version file's digest (signedDigests is then set); else why not.
    std::string signedVersionRefusal(const std::string& versionText,
                                     const Engine::Http::DownloadRequest& signatureFile);
    // "" when a server file may be used: the package is unsigned, or the verified signature file
    // gives the bytes' SHA-256 for that file name; else why not.
    std::string signedFileRefusal(const std::string& serverFile, const std::vector<uint8_t>& bytes) const;
};
