// The module steps of the boot: download of a newer game module into the cache, supplement of the
// pre-compiled modules' metadata, and reading, decompressing and loading the game module.
// Module bytes are code that will run: a download is checked against the digest it was fetched
// under before it is written or loaded, and the cached copy against the digest recorded in
// "dllversion.bytes" before it is loaded. A module is never asked for without its digest.
// The reads of the module have a bounded budget: once spent, the version check runs again; once
// spent again, the packaged module (verified when it was installed) is read; only when that
// cannot be read either does the boot stop with its message.
#include "boot/CodeUpdate.h"

#include "boot/BootText.h"
#include "boot/GameConfigParams.h"
#include "boot/ModuleFileStore.h"
#include "boot/SceneData.h"
#include "boot/UrlManager.h"
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/http/DownloadRequest.h"
#include "platform/modules/ModuleRuntime.h"
#include "platform/services/Device.h"
#include "platform/services/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool IsWebBuild() { return Engine::Device::Current().Platform() == Engine::PlatformId::Web; }

float Now() { return static_cast<float>(Engine::Time::RealTimeSinceStartUp()); }

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// True when the bytes have the expected digest (hex, any case). An empty expectation never
// matches: bytes that nobody vouched for are not run.
bool DigestMatches(const std::vector<uint8_t>& bytes, const std::string& expected, std::string& actual)
{
    actual = utility::Md5Of(bytes);
    return !expected.empty() && actual == Upper(expected);
}

// The digest recorded in "dllversion.bytes" (the part of its first line before the "."), or "".
std::string RecordedCacheDigest(const std::string& versionFile)
{
    std::ifstream in(versionFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string line = BootText::FirstLine(text.str());
    return line.substr(0, line.find('.'));
}

using Engine::FileExists;

bool IsStorageFull(const std::exception& error)
{
    return std::string(error.what()).find("Disk full") != std::string::npos;
}

void Forget(std::shared_ptr<Engine::Http::DownloadRequest>& request)
{
    if (request) request->Dispose();
    request.reset();
}

} // namespace

std::string CodeUpdate::ServerModuleUrl(const std::string& digest)
{
    return UrlManager::GetServerFilePath(GAME_DLL) + "_MD5" + digest + UrlManager::getNewTime();
}

Engine::Routine CodeUpdate::loadServerDllToLocalScript()
{
    Engine::Debug::Log(std::string("DLL From Server:") + GAME_DLL);
    loadFileTime = Now();
    const std::string expected = dllServerMD5;
    if (expected.empty()) {
        // a version file with a module version but no digest: nothing names the bytes to take
        Engine::Debug::LogError("DLL From Server skipped: the server's version file gives the module no digest");
        loadDllBegin = false;
        dllwww.reset();
        gotoNextScene();
        co_return;
    }
    const std::string url = ServerModuleUrl(expected);
    dllwww = Engine::Http::DownloadRequest::Start(url, moduleBodyLimit);
    auto request = dllwww;
    co_await Engine::Wait::For(request);
    if (request != dllwww) co_return; // abandoned by the watchdog meanwhile

    std::string failure; // why this attempt failed; "" while it has not
    std::vector<uint8_t> bytes;
    if (!request->Error().empty() || request->BytesReceived() == 0) {
        failure = FailureOf(*request);
    } else {
        bytes = request->TakeBytes();
        std::string actual;
        if (!DigestMatches(bytes, expected, actual)) {
            Engine::Debug::LogError("服务端dll摘要不符，丢弃: expected " + Upper(expected) + " received " + actual);
            failure = "the bytes do not have the digest they were asked for under";
        } else if (const std::string refusal = signedFileRefusal(std::string(GAME_DLL) + "_MD5" + expected, bytes);
                   !refusal.empty()) {
            // what the signature does not vouch for is not on offer: no more attempts
            Engine::Debug::LogError("DLL From Server refused: " + url + ": " + refusal);
            Forget(dllwww);
            loadDllBegin = false;
            gotoNextScene();
            co_return;
        }
    }
    if (failure.empty()) {
        dll_local_url = ResourceRoot();
        const std::string path = ResourceRoot() + GAME_DLL;
        try {
            // the working cache stays in place until the new module has replaced it: the store
            // writes a temporary file and renames it over the old one
            Engine::Debug::Log("保存服务端dll到本地:" + path);
            ModuleFileStore::Write(path, bytes);
        } catch (const std::exception& error) {
            if (IsStorageFull(error)) {
                ShowBootMessage("存储空间已满", "the game module could not be saved to " + path + ": " + error.what());
                co_return; // the watchdog tries again after its time-out
            }
            // nothing was written, so nothing may be recorded: a failed attempt like any other
            failure = std::string("it could not be saved: ") + error.what();
        }
    }
    if (failure.empty()) {
        Forget(dllwww);
        moduleDownloaded = true;
        loadServerFileIndex = 1;
        co_return;
    }

    Engine::Debug::LogError("DLL From Server failed: " + url + ": " + failure);
    Forget(dllwww);
    --loadDllMaxCount;
    if (loadDllMaxCount > 0) {
        RestartRoutine("loadServerDllToLocalScript", loadServerDllToLocalScript());
    } else {
        loadDllBegin = false;
        gotoNextScene();
    }
}

Engine::Routine CodeUpdate::LoadMetadata()
{
    const Engine::MetadataMode mode = Engine::MetadataMode::Superset;
    const auto names = GameConfigParams::AOTMetaAssemblyFiles;
    for (const std::string& aotDllName : names) {
        std::string url;
        if (IsWebBuild()) {
            auto digest = GameConfigParams::m_aotMD5.find(aotDllName);
            if (digest == GameConfigParams::m_aotMD5.end()) {
                Engine::Debug::LogWarning("LoadMetadataForAOTAssembly:" + aotDllName +
                                          " has no digest in the version file; skipped");
                continue;
            }
            url = UrlManager::GetInlayFilePath(aotDllName) + ".bytes_MD5" + digest->second + UrlManager::getNewTime();
            Engine::Debug::Log(url);
        } else {
            url = UrlManager::GetInlayFilePath("") + aotDllName + ".bytes";
        }
        auto request = Engine::Http::DownloadRequest::Start(url, moduleBodyLimit);
        co_await Engine::Wait::For(request);

        std::vector<uint8_t> image;
        if (request->Error().empty()) {
            std::vector<uint8_t> bytes = request->TakeBytes();
            // the web build fetches metadata from the server: under a verified signature file it
            // must be what that file vouches for
            std::string refusal;
            if (IsWebBuild() && signedDigests)
                refusal = signedFileRefusal(aotDllName + ".bytes_MD5" + GameConfigParams::m_aotMD5.at(aotDllName),
                                            bytes);
            if (!refusal.empty()) {
                Engine::Debug::LogError(url + " refused: " + refusal);
            } else {
                try {
                    image = ZipUtils::Decompress(bytes);
                } catch (const std::exception& error) {
                    Engine::Debug::LogError(url + error.what());
                }
            }
        } else {
            Engine::Debug::LogError(url + ": " + FailureOf(*request));
        }
        request->Dispose();
        auto result = Engine::ModuleRuntime::LoadMetadataForPrecompiledModule(image, mode);
        Engine::Debug::Log("LoadMetadataForAOTAssembly:" + aotDllName + ". mode:" +
                           Engine::ModuleRuntime::ModeName(mode) + " ret:" + Engine::ModuleRuntime::ResultName(result));
    }
    StartRoutine("loadLocalDll", loadLocalDll());
}

Engine::Routine CodeUpdate::loadLocalDll()
{
    // 1. the source
    int source = 0;
    std::int64_t version = dllLocalInlayVersion;
    const std::string cachedPath = ResourceRoot() + GAME_DLL;
    if (packagedModuleOnly) {
        dll_local_url = UrlManager::GetInlayFilePath("");
        Engine::Debug::Log("加载包内dll:" + dll_local_url + GAME_DLL);
    } else if (dllLocalInlayVersion < dllLocalVersion) {
        if (FileExists(cachedPath)) {
            dll_local_url = "file://" + ResourceRoot();
            source = 1;
            Engine::Debug::Log("加载本地dll:" + dll_local_url + GAME_DLL);
            version = dllLocalVersion;
        } else {
            dll_local_url = UrlManager::GetInlayFilePath("");
            source = 2;
            Engine::Debug::Log("加载包内dll2:" + dll_local_url + GAME_DLL);
        }
    } else {
        dll_local_url = UrlManager::GetInlayFilePath("");
        Engine::Debug::Log("加载包内dll:" + dll_local_url + GAME_DLL);
    }
    GameConfigParams::setParam("dllversion", std::to_string(version));

    // 2.-3. the read
    loadFileTime = Now();
    DLL_TIMEOUT = 10;
    const bool web = IsWebBuild();
    std::string url = dll_local_url + GAME_DLL;
    std::string expected; // the digest the bytes must have; "" when the package vouches for them
    if (web) {
        expected = dllLocalInlayVersion < dllServerVersion && !packagedModuleOnly ? dllServerMD5 : dllLocalInLayMD5;
        if (expected.empty()) {
            moduleReadFailed("no digest is known for the game module on the server, so it is not asked for");
            co_return;
        }
        url = ServerModuleUrl(expected);
        Engine::Debug::Log("WebGL加载dll:" + url);
    } else if (source == 1) {
        expected = RecordedCacheDigest(localVersionFile.empty() ? ResourceRoot() + "dllversion.bytes"
                                                                : localVersionFile);
    }
    Engine::Debug::Log(url);
    localDllWww = Engine::Http::DownloadRequest::Start(url, moduleBodyLimit);
    auto request = localDllWww;
    co_await Engine::Wait::For(request);
    if (request != localDllWww) co_return; // abandoned by the watchdog meanwhile

    // 4. a failed read
    if (!request->IsDone() || !request->Error().empty()) {
        Engine::Debug::Log(url + ":加载失败");
        const std::string failure = url + ": " + FailureOf(*request);
        localDllWww.reset();
        moduleReadFailed(failure);
        co_return;
    }

    // 5. decompress what was read, once its digest is right; the digest names the image too, so
    // the runtime never reads the image again to tell it from one loaded before
    Engine::Debug::Log(url + ":加载完成");
    std::vector<uint8_t> raw = request->TakeBytes();
    Forget(localDllWww);
    std::optional<Engine::ModuleImage> image;
    std::string actual;
    std::string unusable;                                      // why the bytes read cannot be loaded
    const bool vouched = DigestMatches(raw, expected, actual); // computed for every source: it names the image
    std::string refusal;
    if (!vouched && (source == 1 || web)) {
        Engine::Debug::LogError(url + " 摘要不符，不加载: expected " + Upper(expected) + " found " + actual);
        unusable = url + ": the bytes do not have the digest " + Upper(expected);
    } else if (web && expected == dllServerMD5 &&
               !(refusal = signedFileRefusal(std::string(GAME_DLL) + "_MD5" + expected, raw)).empty()) {
        Engine::Debug::LogError(url + " refused: " + refusal);
        unusable = url + ": " + refusal;
    } else {
        try {
            image = ZipUtils::DecompressModule(raw);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(url + error.what());
            unusable = url + ": " + error.what();
            if (source == 1) {
                if (FileExists(cachedPath))
                    Engine::Debug::LogError("本地dllmd5:" + utility::Md5Sum(cachedPath) + " 服务端:" + dllServerMD5 +
                                            "本地文件长度:" + std::to_string(std::filesystem::file_size(cachedPath)));
                else Engine::Debug::LogError("本地不存在DLL?");
            } else {
                Engine::Debug::LogError("包内读取dll失败");
            }
        }
    }
    if (image && image->Size() == 0) image.reset();
    if (!image && unusable.empty()) unusable = url + ": it holds no module";
    std::string identity = "md5:" + actual;
    raw = {};

    // 6.-7. the direct server read
    bool readFromServer = web;
    if (!image && !web) {
        if (!unusable.empty()) lastModuleFailure = unusable;
        if (packagedModuleOnly) {
            // the cache and the server have had their turns: nothing is left to load
            moduleLoadFailed();
            co_return;
        }
        if (dllServerMD5.empty()) {
            moduleReadFailed(unusable + "; the server's version file was not read, so no server copy is asked for");
            co_return;
        }
        Engine::Debug::LogError("直接从服务端读取dll");
        DLL_TIMEOUT = 60;
        const std::string serverUrl = ServerModuleUrl(dllServerMD5);
        localDllWww = Engine::Http::DownloadRequest::Start(serverUrl, moduleBodyLimit);
        auto direct = localDllWww;
        co_await Engine::Wait::For(direct);
        if (direct != localDllWww) co_return;

        std::vector<uint8_t> received;
        std::string failure;
        if (!direct->IsDone() || !direct->Error().empty()) {
            failure = serverUrl + ": " + FailureOf(*direct);
        } else {
            received = direct->TakeBytes();
            if (!DigestMatches(received, dllServerMD5, actual)) {
                Engine::Debug::LogError(serverUrl + " 摘要不符，不加载: expected " + Upper(dllServerMD5) +
                                        " received " + actual);
                failure = serverUrl + ": the bytes do not have the digest " + Upper(dllServerMD5);
            } else if (const std::string refused = signedFileRefusal(std::string(GAME_DLL) + "_MD5" + dllServerMD5,
                                                                     received);
                       !refused.empty()) {
                failure = serverUrl + " refused: " + refused;
            }
        }
        if (!failure.empty()) {
            Engine::Debug::LogError(serverUrl + ":加载失败");
            localDllWww.reset();
            moduleReadFailed(failure);
            co_return;
        }
        try {
            image = ZipUtils::DecompressModule(received);
            identity = "md5:" + actual;
            ModuleFileStore::Write(cachedPath, received);
        } catch (const std::exception& error) {
            if (IsStorageFull(error)) {
                ShowBootMessage("存储空间已满",
                                "the game module could not be saved to " + cachedPath + ": " + error.what());
                co_return; // the read stays watched: the watchdog tries again after DLL_TIMEOUT
            }
            Engine::Debug::LogError(std::string("从服务端读取dll失败：") + error.what());
            localDllWww.reset();
            lastModuleFailure = serverUrl + ": " + error.what();
            StopRoutine("loadLocalDll");
            moduleReadBudgetSpent();
            co_return;
        }
        // the cache now holds what the digest vouched for: record it, or every boot would find
        // the record and the file apart and read the server again
        dllLocalVersion = dllServerVersion;
        dllLocalMD5 = dllServerMD5;
        saveVersion();
        readFromServer = true;
    }

    // 8. the load
    bool loaded = false;
    if (image && image->Size() > 0) {
        Engine::Debug::Log("DLL Load");
        try {
            SceneData::assembly = Engine::ModuleRuntime::LoadImage(std::move(*image), identity);
            loaded = true;
        } catch (const std::exception& error) {
            Engine::Debug::LogError(error.what());
            lastModuleFailure = url + ": " + error.what();
        }
        image.reset();
    }
    if (loaded) {
        moduleSource = readFromServer || (source == 1 && moduleDownloaded) ? "download"
                       : source == 1                                       ? "cache"
                                                                           : "package";
        loadLocalDllMaxcount = 5;
        loadFileTime = Now();
        Forget(localDllWww);
        Invoke("gotoAutoUpdate", 0.1f);
        co_return;
    }
    Forget(localDllWww);
    moduleLoadFailed();
}

void CodeUpdate::moduleReadFailed(const std::string& failure)
{
    lastModuleFailure = failure;
    Engine::Debug::LogError("The game module could not be read: " + failure);
    --loadLocalDllMaxcount;
    if (loadLocalDllMaxcount > 0) {
        RestartRoutine("loadLocalDll", loadLocalDll());
        return;
    }
    StopRoutine("loadLocalDll");
    moduleReadBudgetSpent();
}

void CodeUpdate::moduleReadBudgetSpent()
{
    if (!restartedAfterModuleReads) {
        restartedAfterModuleReads = true;
        reStart();
        return;
    }
    if (!packagedModuleOnly) {
        Engine::Debug::LogError("The game module could not be read, also after the version check ran again (" +
                                lastModuleFailure + "): the packaged module is loaded");
        packagedModuleOnly = true;
        loadLocalDllMaxcount = 5;
        DLL_TIMEOUT = 10;
        RestartRoutine("loadLocalDll", loadLocalDll());
        return;
    }
    moduleLoadFailed();
}

void CodeUpdate::moduleLoadFailed()
{
    Engine::Debug::LogError("DLL 加载失败");
    localDllWww.reset();
    StopRoutine("loadLocalDll");
    ShowBootMessage("------", "no game module could be loaded: " + lastModuleFailure);
    if (GetErrorTxt() && GameConfigParams::getParam("lang") == "ko") GetErrorTxt()->SetBestFit(true);
}
