// Resource locations per platform, the server URL cache and the choice of the newest copy.
#include "boot/UrlManager.h"

#include "boot/BootText.h"
#include "boot/FileVersionManager.h"
#include "boot/GameConfigParams.h"
#include "platform/core/Debug.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"

#include <algorithm>
#include <cctype>

// Works out whether a resource is read from the package, the local folder or the update server,
// and builds its full path. Base paths are computed on first use and kept in static strings. They
// depend on FIX_RESOURCE and useMD5, so the methods that build them call EnsureInitialised first.
// isNewestFileInInlay chooses a copy by comparing FileVersionManager's lists, and
// GetRealResourcesRootPath joins that choice to the matching base path.
void UrlManager::EnsureInitialised()
{
    if (s_Initialised) return;
    s_Initialised = true;
    std::optional<std::string> folder = GetPlatformFolderForAssetBundles(Engine::Device::Current().Platform());
    FIX_RESOURCE = "/ABResources/" + folder.value_or("");
    useMD5 = GameConfigParams::getParam("md5fn") == "1";
    // the application always reads digest-named server files
    useMD5 = true;
    Engine::Debug::Log("app模式强制打开useMD5");
}

// The cached paths contain FIX_RESOURCE, so they are dropped together with it; clearing the flag
// makes the next EnsureInitialised compute it again.
void UrlManager::Reset()
{
    s_Initialised = false;
    FIX_RESOURCE.clear();
    serverRes = false;
    serverResourcesPath.clear();
    _serverRootPath.clear();
    loadWithOutWIFI = false;
    useMD5 = true;
    localResourcePath.clear();
    inlayResourcePath.clear();
    resourceRootPath.clear();
    resourceRootFilePath.clear();
}

// The player and the editor on Windows share one folder. A platform without a case gives nullopt,
// which the callers here turn into an empty string.
std::optional<std::string> UrlManager::GetPlatformFolderForAssetBundles(Engine::PlatformId platform)
{
    switch (platform) {
    case Engine::PlatformId::MacPlayer: return "OSX";
    case Engine::PlatformId::WindowsPlayer:
    case Engine::PlatformId::WindowsEditor: return "Windows";
    case Engine::PlatformId::IOS: return "IOS";
    case Engine::PlatformId::Android: return "Android";
    case Engine::PlatformId::Web: return "WebGL";
    default: return std::nullopt;
    }
}

std::string UrlManager::PlatformFolderForAssetBundles()
{
    return GetPlatformFolderForAssetBundles(Engine::Device::Current().Platform()).value_or("");
}

std::string UrlManager::ResourcesRootPath(const std::string&)
{
    EnsureInitialised();
    // Checked before the cache, so switching serverRes on takes effect even when a local root was
    // already computed.
    if (serverRes) return getUrl();
    if (!resourceRootPath.empty()) return resourceRootPath;
    Engine::Device& device = Engine::Device::Current();
    switch (device.Platform()) {
    case Engine::PlatformId::Android:
    case Engine::PlatformId::IOS: resourceRootPath = device.WritableDataDirectory() + FIX_RESOURCE + "/"; break;
    case Engine::PlatformId::WindowsEditor:
    case Engine::PlatformId::MacEditor: resourceRootPath = getLocalResourcePath() + "_Update/"; break;
    case Engine::PlatformId::WindowsPlayer: resourceRootPath = device.PackagedDataDirectory() + "/Update/"; break;
    case Engine::PlatformId::Web: resourceRootPath = serverRootPath(); break;
    default: return resourceRootPath;
    }
    // An empty root, as on Web before the server root is set, leaves the file path unset and is
    // worked out again on the next call.
    if (resourceRootPath.empty()) return resourceRootPath;
    resourceRootFilePath = FIX_FILE_PATH + resourceRootPath;
    Engine::Debug::Log("<color=#00FF00>本地资源目录设置为:</color>" + resourceRootPath);
    return resourceRootPath;
}

std::string UrlManager::getLocalResourcePath()
{
    EnsureInitialised();
    if (!localResourcePath.empty()) return localResourcePath;
    std::string path = Engine::Device::Current().ApplicationDataPath();
    // Cuts the last two path parts: "/work/proj/Assets" becomes "/work/proj", then "/work", and
    // the resource folder is added to that. A path that runs out of slashes becomes empty.
    for (int i = 0; i < 2; ++i) {
        size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    localResourcePath = path + FIX_RESOURCE;
    return localResourcePath;
}

std::string UrlManager::GetInlayFilePath(const std::string& path)
{
    EnsureInitialised();
    // Only the base is cached; the file path is appended on each call. On Web with useMD5 set, the
    // packaged directory is followed by "/ABResources/WebGL_All/".
    if (inlayResourcePath.empty()) {
        Engine::Device& device = Engine::Device::Current();
        std::string all = useMD5 ? "_All" : "";
        switch (device.Platform()) {
        case Engine::PlatformId::Android:
            inlayResourcePath = device.PackagedDataDirectory() + FIX_RESOURCE + "/";
            break;
        case Engine::PlatformId::Web:
            inlayResourcePath = device.PackagedDataDirectory() + FIX_RESOURCE + all + "/";
            break;
        case Engine::PlatformId::WindowsEditor:
        case Engine::PlatformId::MacEditor:
            inlayResourcePath = FIX_FILE_PATH + getLocalResourcePath() + all + "/";
            break;
        default: inlayResourcePath = FIX_FILE_PATH + device.PackagedDataDirectory() + FIX_RESOURCE + "/"; break;
        }
        Engine::Debug::Log("<color=#00FF00>包内资源路径设置为:</color>" + inlayResourcePath);
    }
    return path.empty() ? inlayResourcePath : inlayResourcePath + path;
}

std::string UrlManager::getUrl()
{
    EnsureInitialised();
    if (serverResourcesPath.empty()) {
        // With the root "/game" on Android and useMD5 set, the update server's address is followed
        // by "/game/ABResources/Android_All/". No slash is inserted before the root, so the two
        // values must supply it.
        serverResourcesPath = GameConfigParams::getParam(GameConfigParams::KEY_UpdateServer) + serverRootPath() +
                              FIX_RESOURCE + (useMD5 ? "_All" : "") + "/";
        Engine::Debug::Log("<color=#00FF00>服务端资源路径设置为:</color>" + serverResourcesPath);
    }
    return serverResourcesPath;
}

std::string UrlManager::GetServerFilePath(const std::string& path) { return getUrl() + path; }

const std::string& UrlManager::serverRootPath() { return _serverRootPath; }

void UrlManager::serverRootPath(const std::string& value)
{
    _serverRootPath = value;
    // Without this, getUrl would keep returning the address built from the old root.
    serverResourcesPath.clear();
    Engine::Debug::Log("<color=#00FF00>资源服相对目录为:</color>" + value);
}

std::string UrlManager::getNewTime() { return NAME_QUEST_MARK + std::to_string(Engine::Culture::LocalNowTicks()); }

// In server mode the path is taken as complete and gets no file prefix.
std::string UrlManager::GetPath(const std::string& path) { return serverRes ? path : FIX_FILE_PATH + path; }

std::string UrlManager::GetAudioPath(const std::string& id) { return FIX_AUDIO + FIX_SLANT + id; }

std::string UrlManager::GetConfigPath(const std::string& path) { return FIX_CONFIGS + FIX_SLANT + path; }

std::string UrlManager::GetImagesPath(const std::string& path) { return FIX_IMAGES + FIX_SLANT + path; }

std::string UrlManager::GetMapPath(const std::string& folder, const std::string& fileName)
{
    return FIX_MAPS + FIX_SLANT + folder + FIX_SLANT + fileName;
}

std::string UrlManager::ModelPath(const std::string& name, const std::string& type) { return type + FIX_SLANT + name; }

std::string UrlManager::GetPlistPath(const std::string& path)
{
    EnsureInitialised();
    // No slash is added before path, so the caller's path has to begin with one.
    return FIX_HTTP + plistHost + serverRootPath() + FIX_RESOURCE + path;
}

std::string UrlManager::UPLOAD_HEAD_URL()
{
    // The parameter must end with a slash, since none is added before "Api".
    return GameConfigParams::getParam("admin_ip") + "Api/Imgmanage/_upQr?charid=";
}

std::string UrlManager::DOWNLOAD_HEAD_URL() { return GameConfigParams::getParam("admin_ip") + "head_images/"; }

// Returns 0 for the packaged copy, 1 for the local one and 2 for the server's. md5 starts empty,
// takes the packaged digest if there is one, and is replaced by the server's digest when a server
// entry decides for 2.
int UrlManager::isNewestFileInInlay(const std::string& url, std::string& md5)
{
    // Both image folders share one set of list entries: "images_half/a.png" is looked up as
    // "images/a.png".
    std::string key = BootText::ReplaceAll(url, "images_half", "images");
    md5.clear();
    auto find = [&key](const std::map<std::string, std::shared_ptr<AutoUpdateVo>>& files) -> const AutoUpdateVo* {
        auto it = files.find(key);
        // A listed file with a null entry counts as not listed.
        return it == files.end() || !it->second ? nullptr : it->second.get();
    };
    const AutoUpdateVo* packaged = find(FileVersionManager::allFilesInlayDic);
    const AutoUpdateVo* local = find(FileVersionManager::allFilesDic);
    const AutoUpdateVo* server = find(FileVersionManager::modelUpdateListDic);
    if (packaged) md5 = packaged->md5;
    // a local copy older than the packaged one is stale (an install replaced the package)
    if (local && packaged && local->version < packaged->version) local = nullptr;

    // The server wins by a differing digest, not by a higher version. With packaged version 5 and
    // local version 3 the local copy has been dropped above, and the packaged digest is compared
    // instead; at equal versions the local copy is kept.
    if (local) {
        if (!server || server->md5 == local->md5) return 1;
        md5 = server->md5;
        return 2;
    }
    if (packaged) {
        if (!server || server->md5 == packaged->md5) return 0;
        md5 = server->md5;
        return 2;
    }
    if (server) {
        md5 = server->md5;
        return 2;
    }
    // With no packaged list there is nothing to judge by, so the packaged copy is assumed.
    if (FileVersionManager::allFilesInlayDic.empty()) {
        Engine::Debug::Log("还没加载包内文件列表");
        return 0;
    }
    const auto& ignored = FileVersionManager::Instance().m_ignoreUpdateFileDic;
    // A file in none of the lists is fetched from the server with an empty md5, unless it is on
    // the ignore list or the update server is "none"; those fall back to the package.
    if (ignored.find(key) == ignored.end() &&
        GameConfigParams::getParam(GameConfigParams::KEY_UpdateServer) != "none") {
        Engine::Debug::LogError("不应该进入这个分支:" + url);
        Engine::Debug::Log("缺失资源，直接从网络读取:" + url);
        return 2;
    }
    return 0;
}

UrlStruct UrlManager::GetRealResourcesRootPath(const std::string& fileName, bool isInlayPath)
{
    EnsureInitialised();
    std::string name = fileName;
    // Leading slashes go because the base paths end with one; a name made only of slashes becomes
    // empty.
    name.erase(0, name.find_first_not_of('/') == std::string::npos ? name.size() : name.find_first_not_of('/'));
    // The platform folder's own name keeps its case, while other names are lowered before the
    // look-up: "/UI/A.png" becomes "ui/a.png".
    if (name != PlatformFolderForAssetBundles())
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    std::string md5;
    // An empty name asks for a base directory, and only then does isInlayPath matter; a real name
    // is decided by the version lists.
    int kind = name.empty() ? (isInlayPath ? 0 : 1) : isNewestFileInInlay(name, md5);
    std::string base;
    // serverRes forces the server address whatever the lists chose, while the returned kind still
    // holds their choice.
    if (kind == 2 || serverRes) {
        // The digest goes after the extension: "ui/a.png" with digest "9f" becomes
        // "ui/a.png_MD59f".
        if (useMD5 && !name.empty()) name += "_MD5" + md5;
        Engine::Debug::Log("使用服务端路径:" + name);
        base = getUrl();
    } else if (kind == 1) {
        Engine::Debug::Log("使用本地路径:" + name);
        // resourceRootFilePath is filled by ResourcesRootPath, so the first use calls that method
        // and adds the prefix here.
        base = !resourceRootFilePath.empty() ? resourceRootFilePath : FIX_FILE_PATH + ResourcesRootPath();
    } else {
        base = GetInlayFilePath("");
    }
    return UrlStruct{base + name, kind};
}
