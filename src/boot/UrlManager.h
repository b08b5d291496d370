// The three places a resource can come from: the packaged data directory (read-only, inside the
// package), the writable resource root (the cache that hot updates fill) and the update server;
// which of them holds the newest copy of a file; the cache-busting suffix of network requests.
// Locations are computed once and cached in their fields. Main thread only.
#pragma once

#include "boot/UrlStruct.h"
#include "platform/services/PlatformId.h"

#include <optional>
#include <string>

class UrlManager {
public:
    static inline const std::string FIX_AUDIO = "audio";
    static inline const std::string FIX_CONFIGS = "configs";
    static inline const std::string FIX_FILE_PATH = "file://";
    static inline const std::string FIX_HTTP = "http://";
    static inline const std::string FIX_IMAGES = "images";
    static inline const std::string FIX_MAPS = "maps";
    // "/ABResources/" followed by the running platform's folder (set on first use).
    static inline std::string FIX_RESOURCE;
    static inline const std::string FIX_SLANT = "/";
    static inline const std::string NAME_QUEST_MARK = "?";
    // Every resource comes from the update server.
    static inline bool serverRes = false;
    // Cache of the server resource URL (see getUrl).
    static inline std::string serverResourcesPath;
    // Server sub-path of this channel: "/" + sub-path, or "".
    static inline std::string _serverRootPath;
    // Carried for the game module.
    static inline bool loadWithOutWIFI = false;
    // Server files are named with their digest (forced on at first use).
    static inline bool useMD5 = true;
    static inline std::string localResourcePath;
    static inline std::string inlayResourcePath;
    static inline std::string resourceRootPath;
    static inline std::string resourceRootFilePath;
    // Host of the property-list locations (a placeholder the game module may replace).
    static inline std::string plistHost = "127.0.0.1";

    // The writable resource root (the argument is not used); "" on platforms without one.
    static std::string ResourcesRootPath(const std::string& url = "");
    // The folder beside the project folder, + FIX_RESOURCE.
    static std::string getLocalResourcePath();
    // The packaged data URL, or it + path.
    static std::string GetInlayFilePath(const std::string& path);
    // The server resource URL: "updateserver" + serverRootPath + FIX_RESOURCE (+ "_All") + "/".
    static std::string getUrl();
    // getUrl() + path.
    static std::string GetServerFilePath(const std::string& path);
    // The server sub-path.
    static const std::string& serverRootPath();
    // Sets the server sub-path; the server URL is rebuilt on its next use.
    static void serverRootPath(const std::string& value);
    // "?" + the local date-time in ticks: appended to every network URL of the boot.
    static std::string getNewTime();
    // path when serverRes, else "file://" + path.
    static std::string GetPath(const std::string& path);
    static std::string GetAudioPath(const std::string& id);
    static std::string GetConfigPath(const std::string& path);
    static std::string GetImagesPath(const std::string& path);
    static std::string GetMapPath(const std::string& folder, const std::string& fileName);
    static std::string ModelPath(const std::string& name, const std::string& type);
    static std::string GetPlistPath(const std::string& path);
    // Parameter "admin_ip" + "Api/Imgmanage/_upQr?charid=".
    static std::string UPLOAD_HEAD_URL();
    // Parameter "admin_ip" + "head_images/".
    static std::string DOWNLOAD_HEAD_URL();
    // Which place holds the newest copy: 0 packaged, 1 writable root, 2 server; md5 the digest to use.
    static int isNewestFileInInlay(const std::string& url, std::string& md5);
    // The location of a resource and the kind of place it comes from.
    static UrlStruct GetRealResourcesRootPath(const std::string& fileName, bool isInlayPath);
    // The running platform's folder ("" when it has none).
    static std::string PlatformFolderForAssetBundles();
    // A platform's folder: "Android", "IOS", "Windows", "OSX", "WebGL", or none.
    static std::optional<std::string> GetPlatformFolderForAssetBundles(Engine::PlatformId platform);

    // Forgets every cached location and the first-use set-up (a new device, a test).
    static void Reset();

private:
    static void EnsureInitialised();
    static inline bool s_Initialised = false;
};
