// The module steps of the boot: download of a newer game module into the cache, supplement of the
// pre-compiled modules' metadata, and reading, decompressing and loading the game module.
// Module bytes are code that will run: a download is checked against the digest it was fetched
// under before it is written or loaded, and the cached copy against the digest recorded in
// "dllversion.bytes" before it is loaded.
#include "boot/CodeUpdate.h"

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

namespace {

bool IsWebBuild()
{
    return Engine::Device::Current().Platform() == Engine::PlatformId::Web;
}

float Now()
{
    return static_cast<float>(Engine::Time::RealTimeSinceStartUp());
}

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
    std::ifstream in(versionFile);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return line.substr(0, line.find('.'));
}

using Engine::FileExists;

void Forget(std::shared_ptr<Engine::Http::DownloadRequest>& request)
{
    if (request) request->Dispose();
    request.reset();
}

} // namespace

Engine::Routine CodeUpdate::loadServerDllToLocalScript()
{
    Engine::Debug::Log(std::string("DLL From Server:") + GAME_DLL);
    loadFileTime = Now();
    const std::string expected = dllServerMD5;
    dllwww = Engine::Http::DownloadRequest::Start(UrlManager::GetServerFilePath(GAME_DLL) + "_MD5" + expected + UrlManager::getNewTime());
    auto request = dllwww;
    co_await Engine::Wait::For(request);
    if (request != dllwww) co_return;  // abandoned by the watchdog meanwhile

    bool received = request->IsDone() && request->Error().empty() && request->BytesReceived() > 0;
    std::vector<uint8_t> bytes;
    std::string actual;
    if (received) {
        bytes = request->Bytes();
        if (!DigestMatches(bytes, expected, actual)) {
            Engine::Debug::LogError("服务端dll摘要不符，丢弃: expected " + Upper(expected) + " received " + actual);
            received = false;
        }
    }
    if (received) {
        dll_local_url = ResourceRoot();
        const std::string path = ResourceRoot() + GAME_DLL;
        try {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            Engine::Debug::Log("保存服务端dll到本地:" + path);
            ModuleFileStore::Write(path, bytes);
        } catch (const std::exception& error) {
            if (std::string(error.what()).find("Disk full") != std::string::npos) {
                ShowBootMessage("存储空间已满");
                co_return;  // the watchdog tries again after its time-out
            }
            Engine::Debug::LogError(error.what());
        }
        Forget(dllwww);
        loadServerFileIndex = 1;
        co_return;
    }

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
                Engine::Debug::LogWarning("LoadMetadataForAOTAssembly:" + aotDllName + " has no digest in the version file; skipped");
                continue;
            }
            url = UrlManager::GetInlayFilePath(aotDllName) + ".bytes_MD5" + digest->second + UrlManager::getNewTime();
            Engine::Debug::Log(url);
        } else {
            url = UrlManager::GetInlayFilePath("") + aotDllName + ".bytes";
        }
        auto request = Engine::Http::DownloadRequest::Start(url);
        co_await Engine::Wait::For(request);

        std::vector<uint8_t> image;
        if (request->Error().empty()) {
            try {
                image = ZipUtils::Decompress(request->Bytes());
            } catch (const std::exception& error) {
                Engine::Debug::LogError(url + error.what());
            }
        }
        request->Dispose();
        auto result = Engine::ModuleRuntime::LoadMetadataForPrecompiledModule(image, mode);
        Engine::Debug::Log("LoadMetadataForAOTAssembly:" + aotDllName + ". mode:" + Engine::ModuleRuntime::ModeName(mode) +
                           " ret:" + Engine::ModuleRuntime::ResultName(result));
    }
    StartRoutine("loadLocalDll", loadLocalDll());
}

Engine::Routine CodeUpdate::loadLocalDll()
{
    // 1. the source
    int source = 0;
    std::int64_t version = dllLocalInlayVersion;
    const std::string cachedPath = ResourceRoot() + GAME_DLL;
    if (dllLocalInlayVersion < dllLocalVersion) {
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
    std::string expected;  // the digest the bytes must have; "" when the package vouches for them
    if (web) {
        expected = dllLocalInlayVersion < dllServerVersion ? dllServerMD5 : dllLocalInLayMD5;
        url = UrlManager::GetServerFilePath(GAME_DLL) + "_MD5" + expected + UrlManager::getNewTime();
        Engine::Debug::Log("WebGL加载dll:" + url);
    } else if (source == 1) {
        expected = RecordedCacheDigest(localVersionFile.empty() ? ResourceRoot() + "dllversion.bytes" : localVersionFile);
    }
    Engine::Debug::Log(url);
    localDllWww = Engine::Http::DownloadRequest::Start(url);
    auto request = localDllWww;
    co_await Engine::Wait::For(request);
    if (request != localDllWww) co_return;  // abandoned by the watchdog meanwhile

    // 4. a failed read
    if (!request->IsDone() || !request->Error().empty()) {
        Engine::Debug::Log(url + ":加载失败");
        localDllWww.reset();
        --loadLocalDllMaxcount;
        if (loadLocalDllMaxcount > 0) RestartRoutine("loadLocalDll", loadLocalDll());
        else reStart();
        co_return;
    }

    // 5. decompress what was read, once its digest is right
    Engine::Debug::Log(url + ":加载完成");
    std::vector<uint8_t> raw = request->Bytes();
    std::vector<uint8_t> dllBytes;
    std::string actual;
    if ((source == 1 || web) && !DigestMatches(raw, expected, actual)) {
        Engine::Debug::LogError(url + " 摘要不符，不加载: expected " + Upper(expected) + " found " + actual);
    } else {
        try {
            dllBytes = ZipUtils::Decompress(raw);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(url + error.what());
            if (source == 1) {
                if (FileExists(cachedPath))
                    Engine::Debug::LogError("本地dllmd5:" + utility::Md5Sum(cachedPath) + " 服务端:" + dllServerMD5 + "本地文件长度:" +
                                            std::to_string(std::filesystem::file_size(cachedPath)));
                else
                    Engine::Debug::LogError("本地不存在DLL?");
            } else {
                Engine::Debug::LogError("包内读取dll失败");
            }
        }
    }

    // 6.-7. the direct server read
    if (dllBytes.empty() && !web) {
        Engine::Debug::LogError("直接从服务端读取dll");
        DLL_TIMEOUT = 60;
        const std::string serverUrl = UrlManager::GetServerFilePath(GAME_DLL) + "_MD5" + dllServerMD5 + UrlManager::getNewTime();
        localDllWww = Engine::Http::DownloadRequest::Start(serverUrl);
        auto direct = localDllWww;
        co_await Engine::Wait::For(direct);
        if (direct != localDllWww) co_return;

        std::vector<uint8_t> received;
        bool ok = direct->IsDone() && direct->Error().empty();
        if (ok) {
            received = direct->Bytes();
            if (!DigestMatches(received, dllServerMD5, actual)) {
                Engine::Debug::LogError(serverUrl + " 摘要不符，不加载: expected " + Upper(dllServerMD5) + " received " + actual);
                ok = false;
            }
        }
        if (!ok) {
            Engine::Debug::LogError(serverUrl + ":加载失败");
            localDllWww.reset();
            --loadLocalDllMaxcount;
            if (loadLocalDllMaxcount > 0) RestartRoutine("loadLocalDll", loadLocalDll());
            else reStart();
            co_return;
        }
        try {
            dllBytes = ZipUtils::Decompress(received);
            ModuleFileStore::Write(cachedPath, received);
        } catch (const std::exception& error) {
            if (std::string(error.what()).find("Disk full") != std::string::npos) {
                ShowBootMessage("存储空间已满");
                co_return;  // the read stays watched: the watchdog tries again after DLL_TIMEOUT
            }
            Engine::Debug::LogError(std::string("从服务端读取dll失败：") + error.what());
            reStart();
            co_return;
        }
    }

    // 8. the load
    if (!dllBytes.empty()) {
        Engine::Debug::Log("DLL Load");
        try {
            SceneData::assembly = Engine::ModuleRuntime::LoadFromBytes(dllBytes);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(error.what());
            dllBytes.clear();
        }
    }
    if (!dllBytes.empty()) {
        loadLocalDllMaxcount = 5;
        loadFileTime = Now();
        Forget(localDllWww);
        Invoke("gotoAutoUpdate", 0.1f);
        co_return;
    }
    Engine::Debug::LogError("DLL 加载失败");
    Forget(localDllWww);
    if (auto* text = GetErrorTxt()) {
        text->SetText("------");
        if (GameConfigParams::getParam("lang") == "ko") text->SetBestFit(true);
    }
}
