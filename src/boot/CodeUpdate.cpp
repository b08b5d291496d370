// The boot: configuration, the resource-path file (two methods and the backup server), the
// platform branch, the installed-version checks, the server version file, the module-version
// decision, the hand-over, and the per-frame watchdog that restarts stalled network steps.
#include "boot/CodeUpdate.h"

#include "boot/BootText.h"
#include "boot/GameConfigParams.h"
#include "boot/SDKLogoDLL.h"
#include "boot/SceneBaseDll.h"
#include "boot/SceneData.h"
#include "boot/UpdateSignature.h"
#include "boot/UrlManager.h"
#include "diagnostics/ParameterSource.h"
#include "diagnostics/RemoteLogSender.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/http/DownloadRequest.h"
#include "platform/http/GetRequest.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"
#include "platform/services/WholeFile.h"
#include "text/StringCache.h"

#include <charconv>
#include <filesystem>
#include <vector>

namespace {

using BootText::Split;

// The diagnostics read the boot's parameters through this view of the table.
class GameConfigParameterSource : public IParameterSource {
public:
    // Each call asks the static table again, so settings that GetResPath adds later are seen by
    // the diagnostics without a new object.
    std::string getParam(const std::string& key) override { return GameConfigParams::getParam(key); }
    bool hasParam(const std::string& key) override { return GameConfigParams::hasParam(key); }
};

using Engine::FileExists;

// The whole file, or "" when it cannot be read.
std::string ReadAllText(const std::string& path)
{
    std::string text;
    Engine::ReadWholeFile(path, text);
    return text;
}

// Writes the whole file; a failure is logged and reported, the boot goes on.
bool WriteAllText(const std::string& path, const std::string& text)
{
    if (Engine::WriteWholeFile(path, text)) return true;
    Engine::Debug::LogError("写入文件失败:" + path);
    return false;
}

// The decimal int64 of the text, or nothing when it is not one.
std::optional<std::int64_t> ParseInt64(const std::string& text)
{
    std::int64_t value = 0;
    // The end check demands that the whole text is the number: "12" gives 12, while "12a", " 12"
    // and "+12" give nothing. A value beyond int64 sets the error and gives nothing too.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

float Now() { return static_cast<float>(Engine::Time::RealTimeSinceStartUp()); }

// Disposes a request when a routine ends or is stopped.
template <class Request>
struct DisposeOnExit {
    // The guard lives in the coroutine's frame, so its destructor also runs when the frame is
    // destroyed while the routine is still waiting.
    std::shared_ptr<Request> request;
    ~DisposeOnExit()
    {
        if (request) request->Dispose();
    }
};

// Disposes and forgets a watched request.
template <class Request>
void Forget(std::shared_ptr<Request>& request)
{
    // The reset matters as much as the disposal: the watchdog takes a non-null member as a request
    // in progress. A routine with its own shared_ptr copy still has a valid object afterwards.
    if (request) request->Dispose();
    request.reset();
}

} // namespace

// --- life cycle

void CodeUpdate::OnCreate()
{
    // Next and reStart name the delayed checks by string in Invoke, so those strings and these
    // must stay the same.
    RegisterMethod("gotoAutoUpdate", [this] { gotoAutoUpdate(); });
    RegisterMethod("checkDllUpdate", [this] { checkDllUpdate(); });
    RegisterMethod("checkWebGLUpdate", [this] { checkWebGLUpdate(); });
}

void CodeUpdate::OnFirstFrame() { StartRoutine("Start", runBoot()); }

void CodeUpdate::OnUpdate() { watchRequests(); }

Engine::Routine CodeUpdate::runBoot()
{
    // Order matters here: Init puts the fields at their starting values, the base configuration
    // must be loaded before any parameter is asked for, and the log sender gets its parameter view
    // before its URL is updated.
    Init();
    GameConfigParams::LoadBaseConfig();
    updateLogType(GameConfigParams::getParam("openlog"));
    RemoteLogSender::Parameters = std::make_shared<GameConfigParameterSource>();
    RemoteLogSender::updateURL();
    // the text layer builds resource paths through the boot's locations
    StringCache::AudioPathResolver = [](const std::string& id) { return UrlManager::GetAudioPath(id); };
    StringCache::ImagesPathResolver = [](const std::string& path) { return UrlManager::GetImagesPath(path); };
    if (GameConfigParams::hasParam("market")) SceneData::_channelID = GameConfigParams::getParam("market");
    if (GameConfigParams::hasParam("packageall")) {
        SceneData::isPackageAll = GameConfigParams::getParam("packageall") == "true";
        Engine::Debug::Log(std::string("是否整包:") + (SceneData::isPackageAll ? "True" : "False"));
    }
    // The fetch runs as a routine of its own name so that the watchdog can stop and restart it
    // without repeating the set-up above.
    StartRoutine("loadResPath", loadResPath());
    co_await Engine::Wait::NextFrame();
}

void CodeUpdate::Init()
{
    Engine::Culture::SetDefault("en-US");
    currentValue = 0;
    dll_local_url.clear();
    DLL_TIMEOUT = 10.0f;
    dllLocalInlayVersion = 0;
    dllLocalInLayMD5.clear();
    dllLocalVersion = 0;
    dllLocalMD5.clear();
    dllServerVersion = 0;
    dllServerMD5.clear();
    dllwww.reset();
    loadDllBegin = false;
    loadDllMaxCount = 5;
    loadFileTime = 0.0f;
    loadLocalDllMaxcount = 5;
    loadServerFileIndex = 0;
    loadServerVersionWww.reset();
    localDllWww.reset();
    // One retry counter serves the resource-path file and then the server version file. Each step
    // that succeeds or changes its method sets it again; both the routines and the watchdog count
    // it down.
    LocalServer = 10;
    localVersionFile.clear();
    resPathData.reset();
    serverVersionPath.clear();
    resPthWww.reset();
    webRequest.reset();
    isFirstRun = false;
    buildDataInfoStr.clear();
    restartedAfterModuleReads = false;
    packagedModuleOnly = false;
    moduleDownloaded = false;
    moduleSource.clear();
    lastModuleFailure.clear();
    stopReason.clear();
    // An empty key means the package is not signed: loadServerVersionScript then fetches no
    // signature file, and both refusal checks accept at once.
    updatePublicKey = Engine::Device::Current().Resources().LoadText(UpdateSignature::PublicKeyResource).value_or("");
    signedDigests.reset();
}

void CodeUpdate::updateLogType(const std::string& logtype)
{
    Engine::Debug::Log("LogSetting:" + logtype);
    bool toFile = false;
    bool udp = false;
    if (logtype == "file") {
        toFile = true;
    } else if (logtype != "none") {
        std::vector<std::string> parts = Split(logtype, ':');
        // "host:9000" splits into two parts and gives port 9000. "host", "a:b:c", ":9000" and
        // "host:70000" all fail the test below and leave both switches off.
        std::optional<std::int64_t> port = parts.size() == 2 ? ParseInt64(parts[1]) : std::nullopt;
        if (port && !parts[0].empty() && *port >= 0 && *port <= 65535) {
            udp = true;
            RemoteLogSender::IpAddress = parts[0];
            RemoteLogSender::Port = static_cast<std::int32_t>(*port);
        } else if (!logtype.empty()) {
            // neither a switch nor host:port: log nowhere rather than guess an address
            Engine::Debug::LogWarning("LogSetting无法识别，按none处理:" + logtype);
        }
    }
    // Both switches are written on every call, so a later openlog value from the resource-path
    // file replaces the earlier choice completely; a call with "none" turns off what the base
    // configuration turned on.
    RemoteLogSender::IsLogToFile = toFile;
    RemoteLogSender::SendUDP = udp;
}

// --- the resource-path file

Engine::Routine CodeUpdate::loadResPath()
{
    std::string url = UrlManager::GetServerFilePath(RES_PATH);
    Engine::Debug::Log(url);
    // The watchdog measures its 6 seconds from here, so the time must be set before the request
    // becomes visible in resPthWww.
    loadFileTime = Now();
    resPthWww = Engine::Http::DownloadRequest::Start(url + UrlManager::getNewTime(), textFileBodyLimit);
    // The local copy keeps the request alive across the wait, because the watchdog may reset the
    // member meanwhile.
    std::shared_ptr<Engine::Http::DownloadRequest> request = resPthWww;
    co_await Engine::Wait::For(request);

    if (resPathData) co_return; // another path got the file
    if (resPthWww && resPthWww->IsDone() && resPthWww->Error().empty()) {
        resPathData = resPthWww->Text();
        // Clearing the member ends the watchdog's interest in this request; left set, it would be
        // timed out after 6 seconds and the finished step would run again.
        resPthWww.reset();
        GetResPath();
        LocalServer = 10;
        Next();
        co_return;
    }
    if (resPthWww)
        Engine::Debug::LogWarning("res_path.txt could not be fetched: " + url + ": " + FailureOf(*resPthWww));
    // Starting from 10, the tenth failed attempt brings the counter to 0 and the boot changes to
    // GetHttpFile with 3 attempts. Timeouts seen by the watchdog use up the same 10.
    --LocalServer;
    if (LocalServer > 0) {
        Forget(resPthWww);
        RestartRoutine("loadResPath", loadResPath());
        co_return;
    }
    LocalServer = 3;
    Forget(resPthWww);
    StopRoutine("loadResPath");
    RestartRoutine("GetHttpFile", GetHttpFile(UrlManager::GetServerFilePath(RES_PATH)));
}

// The URL is taken by value because the coroutine outlives the caller's expression; a reference to
// the temporary that GetServerFilePath returns would dangle after the first wait.
Engine::Routine CodeUpdate::GetHttpFile(std::string url)
{
    Engine::Debug::Log(url);
    webRequest = Engine::Http::GetRequest::Create(url + UrlManager::getNewTime());
    webRequest->SetUseHttpContinue(false);
    webRequest->SetTimeoutSeconds(httpGetTimeoutSeconds);
    webRequest->SetMaxBodyBytes(textFileBodyLimit);
    webRequest->Send();
    // From here on the request is disposed of on every way out, including a stop by RestartRoutine
    // during the wait.
    DisposeOnExit<Engine::Http::GetRequest> guard{webRequest};
    std::shared_ptr<Engine::Http::GetRequest> request = webRequest;
    co_await Engine::Wait::For(request);

    using Engine::Http::RequestResult;
    long code = request->ResponseCode();
    // Without an error result, only the codes 200 and 0 pass, so an answer such as 204 or 304
    // counts as a failure and is retried.
    bool failed = request->Result() == RequestResult::ProtocolError ||
                  request->Result() == RequestResult::ConnectionError || (code != 0 && code != 200);
    if (!failed) {
        resPathData = request->Text();
        GetResPath();
        LocalServer = 10;
        Next();
        co_return;
    }
    --LocalServer;
    if (LocalServer > 0) {
        // The pause spaces out the retries, which would otherwise follow each other at once when
        // the connection is refused immediately.
        co_await Engine::Wait::Seconds(0.5f);
        RestartRoutine("GetHttpFile", GetHttpFile(url));
        co_return;
    }
    std::string backup = GameConfigParams::getParam("backupdate");
    // The comparison stops the fallback from repeating: after the switch below the update server
    // equals the backup, so when its 2 attempts fail too, control falls through to the message on
    // the boot screen.
    if (GameConfigParams::hasParam("backupdate") &&
        backup != GameConfigParams::getParam(GameConfigParams::KEY_UpdateServer)) {
        Engine::Debug::LogError("主cdn未加载到：" + url + request->Error() + std::to_string(code));
        GameConfigParams::setParam(GameConfigParams::KEY_UpdateServer, backup);
        // writing the sub-path again drops the cached server URL, so it is rebuilt on the backup host
        UrlManager::serverRootPath(UrlManager::serverRootPath());
        LocalServer = 2;
        RestartRoutine("GetHttpFile", GetHttpFile(UrlManager::GetServerFilePath(RES_PATH)));
        co_return;
    }
    Engine::Debug::LogError("未加载到资源配置文件：" + url + request->Error() + std::to_string(code));
    const std::string reason = std::string(RES_PATH) + " could not be fetched from " + url + ": " +
                               (request->Error().empty() ? "no answer" : request->Error()) +
                               (code != 0 ? " (status " + std::to_string(code) + ")" : "");
    if (GameConfigParams::hasParam("lang") && GameConfigParams::getParam("lang") == "en")
        ShowBootMessage(" Resource configuration files download failed, please check your internet connection", reason);
    else ShowBootMessage("无法加载资源配置文件，请确认能够访问网络", reason);
}

void CodeUpdate::GetResPath()
{
    if (!resPathData) return;
    // With channel "chanA" the line "chanA,v12,openlog=none;fullpackage=1" sets the server
    // sub-path to "/v12", stores both settings and marks the package as complete.
    for (const std::string& line : Split(*resPathData, '\n')) {
        std::vector<std::string> fields = Split(line, ',');
        if (fields.size() < 2) continue;
        const std::string& selector = fields[0];
        bool byChannel = selector == SceneData::_channelID;
        // A dot after the first character marks a selector as a version, which must equal the
        // package version exactly. For an empty or one-character selector the search finds
        // nothing, so such a line can match by channel only.
        bool byVersion = selector.find('.', 1) != std::string::npos && selector == GameConfigParams::PackVersion;
        if (!byChannel && !byVersion) continue;

        // An empty second field is written as well, which puts the sub-path back to none instead
        // of keeping an earlier one.
        UrlManager::serverRootPath(fields[1].empty() ? std::string() : "/" + fields[1]);
        if (fields.size() > 2) {
            for (const std::string& item : Split(fields[2], ';')) {
                size_t equals = item.find('=');
                if (equals == std::string::npos) continue; // not a setting (an empty item behind a ";")
                // Only the first "=" separates, so a value may contain further ones: "a=b=c"
                // stores "b=c" under "a". Commas and semicolons can't be part of a value, as they
                // were split on before.
                std::string key = item.substr(0, equals);
                std::string value = item.substr(equals + 1);
                GameConfigParams::setParam(key, value);
                Engine::Debug::Log("设置参数:" + item);
                // Storing the parameter is not enough for these keys: runBoot has already applied
                // the log setting and the full-package flag, and the server URL may be cached, so
                // the new value has to be applied again here.
                if (key == "openlog") updateLogType(value);
                else if (key == "fullpackage") SceneData::isPackageAll = value == "1";
                else if (key == "md5fn") UrlManager::serverRootPath(UrlManager::serverRootPath());
            }
        }
        return; // only the first matching line applies
    }
}

Engine::UI::Text* CodeUpdate::GetErrorTxt()
{
    // The lookup is repeated until it finds the text, so a message shown before the scene object
    // exists doesn't prevent later ones from appearing. The result is null when the object or its
    // component is absent.
    if (!errorTxt) {
        if (Engine::SceneObject* holder = Engine::SceneObject::Find("UIRoot/Text"))
            errorTxt = holder->FindComponent<Engine::UI::Text>();
    }
    return errorTxt.Get();
}

void CodeUpdate::ShowBootMessage(const std::string& message, const std::string& reason)
{
    // The message is meant for the player and the reason for the log; the reason is kept and
    // logged even when there is no text object to show the message on.
    stopReason = reason;
    Engine::Debug::LogError("The boot screen shows \"" + message + "\": " + reason);
    if (Engine::UI::Text* text = GetErrorTxt()) text->SetText(message);
}

std::string CodeUpdate::FailureOf(const Engine::Http::DownloadRequest& request)
{
    // The order of the tests matters: an unfinished request is reported as "no answer" before its
    // error is looked at. A finished one without an error counts as having no bytes, which fits
    // the empty signature file in signedVersionRefusal.
    std::string text = !request.IsDone()         ? "no answer"
                       : request.Error().empty() ? "no bytes received"
                                                 : request.Error();
    if (request.ResponseCode() != 0) text += " (status " + std::to_string(request.ResponseCode()) + ")";
    return text;
}

// --- platform branch and installed versions

namespace {

// Whether the game module is already part of the application (its start-up type resolves).
bool GameModuleContained(bool& threw)
{
    // The flag separates two kinds of false: a type that was simply not found, and a lookup that
    // threw and has already logged its reason. Next uses it to avoid logging the same fact twice.
    threw = false;
    try {
        return SceneBaseDll::GetType("SDKLogo", CodeUpdate::GAME_ASSEMBLY).has_value();
    } catch (const std::exception& e) {
        threw = true;
        Engine::Debug::Log(std::string("安装包内不包含游戏模块:") + e.what());
        return false;
    }
}

} // namespace

void CodeUpdate::Next()
{
    // Only the presence of the parameter counts, so "packexpired=0" stops the boot as well. It can
    // come from the resource-path file, which is why the test stands here, after GetResPath.
    if (GameConfigParams::hasParam("packexpired")) {
        ShowBootMessage("此包已过期，请更新安装包",
                        std::string("the line of ") + RES_PATH + " for this package marks it expired (packexpired)");
        return;
    }
    Engine::PlatformId platform = Engine::Device::Current().Platform();
    bool native = platform == Engine::PlatformId::Android || platform == Engine::PlatformId::IOS ||
                  platform == Engine::PlatformId::WindowsEditor || platform == Engine::PlatformId::WindowsPlayer;
    bool web = platform == Engine::PlatformId::Web;
    // With serverRes set, or on a platform in neither group, the module version check is skipped
    // and control goes straight to the hand-over.
    if (UrlManager::serverRes || (!native && !web)) {
        gotoAutoUpdate();
        return;
    }
    bool threw = false;
    if (GameModuleContained(threw)) {
        Engine::Debug::Log("安装包内已包含游戏模块");
        gotoAutoUpdate();
        return;
    }
    if (!threw) Engine::Debug::Log("安装包内不包含游戏模块");
    if (native) {
        std::string root = ResourceRoot();
        dll_local_url = root + "/";
        localVersionFile = root + "/dllversion.bytes";
        std::error_code ec;
        // The error_code form doesn't throw, and a folder that already exists is no error. The
        // folder is made before the delayed check because the module record is written into it
        // later.
        std::filesystem::create_directories(root, ec);
        if (ec) Engine::Debug::LogError("创建资源目录失败:" + root + " " + ec.message());
        Invoke("checkDllUpdate", 0.1f);
    } else {
        Invoke("checkWebGLUpdate", 0.1f);
    }
}

void CodeUpdate::checkDllUpdate() { loadInlayVersion(); }

void CodeUpdate::loadInlayVersion()
{
    std::string info = Engine::Device::Current().Resources().LoadText("info").value_or("");
    Engine::Debug::Log("安装包时间:" + info);
    // the web build's "resource root" is the server sub-path, not a folder: a restart that runs
    // this check there must not read or write files at a place the server named
    bool hasFolder = Engine::Device::Current().Platform() != Engine::PlatformId::Web;
    std::string root = ResourceRoot();
    std::string infoFile = root + "info.bytes";
    if (!hasFolder) {
        // nothing to compare with
    } else if (FileExists(infoFile)) {
        // The packaged info text acts as a stamp of the installation: any difference from the
        // stored copy means that another package was installed over the old one, so the packaged
        // resource version must be copied again.
        if (ReadAllText(infoFile) != info) {
            isFirstRun = true;
            Engine::Debug::Log("覆盖安装后首次运行，时间信息" + info);
        }
    } else {
        isFirstRun = true;
        Engine::Debug::Log("首次运行，时间信息" + info);
    }
    buildDataInfoStr = info;

    if (!packagedVersionReadable()) return;
    if (hasFolder && (isFirstRun || !FileExists(root + "version.bytes"))) {
        WriteAllText(root + "version.bytes", GameConfigParams::ResVersion);
        Engine::Debug::Log("游戏初始化步骤2-3：复制app版本文件到本地");
        // The stamp is written after the version file. If the application ends between the two
        // writes, the stamp still differs or is absent, and the next start does the copy again.
        WriteAllText(infoFile, buildDataInfoStr);
    }
    usePackagedVersion();
}

void CodeUpdate::checkWebGLUpdate()
{
    std::string info = Engine::Device::Current().Resources().LoadText("info").value_or("");
    Engine::Debug::Log("安装包时间:" + info);
    if (!packagedVersionReadable()) return;
    usePackagedVersion();
}

bool CodeUpdate::packagedVersionReadable()
{
    // On false this function has already started LoadMetadata, so a caller must only return; going
    // on would run the version check beside it.
    if (GameConfigParams::PackVersion.empty()) {
        Engine::Debug::LogError("安装包内部版本文件加载失败");
        StartRoutine("LoadMetadata", LoadMetadata());
        return false;
    }
    if (GameConfigParams::DllVersion == 0) {
        Engine::Debug::LogError("安装包内部版本文件格式不完整");
        StartRoutine("LoadMetadata", LoadMetadata());
        return false;
    }
    return true;
}

void CodeUpdate::usePackagedVersion()
{
    // The package's digest and version are copied now because parsing the server's version file
    // overwrites the same GameConfigParams fields. The later decision needs both sets side by
    // side.
    dllLocalInLayMD5 = GameConfigParams::DllMD5;
    dllLocalInlayVersion = GameConfigParams::DllVersion;
    Engine::Debug::Log("设置包版本和内部资源版本:" + GameConfigParams::PackVersion + "." +
                       GameConfigParams::ResVersion);
    GameConfigParams::setParam("packversion", GameConfigParams::PackVersion);
    GameConfigParams::setParam("inlayresversion", GameConfigParams::ResVersion);
    loadServerVersion();
}

// --- the server version file and the module-version decision

void CodeUpdate::loadServerVersion()
{
    serverVersionPath = UrlManager::GetServerFilePath("version.bytes");
    RestartRoutine("loadServerVersionScript", loadServerVersionScript());
}

Engine::Routine CodeUpdate::loadServerVersionScript()
{
    loadFileTime = Now();
    loadServerVersionWww = Engine::Http::DownloadRequest::Start(serverVersionPath + UrlManager::getNewTime(),
                                                                textFileBodyLimit);
    std::shared_ptr<Engine::Http::DownloadRequest> request = loadServerVersionWww;
    co_await Engine::Wait::For(request);

    if (request->IsDone() && request->Error().empty()) {
        std::string text = request->Text();
        Engine::Debug::Log("服务端版本信息：" + text);
        // The member is emptied here because the signature request below takes its place; the
        // watchdog's 6-second limit then covers that fetch too, from its own start time.
        Forget(loadServerVersionWww);
        // Digests from an earlier pass must not vouch for files of the version file just fetched.
        signedDigests.reset();
        if (!updatePublicKey.empty()) {
            // a signed package takes the server's files only as their signature file vouches
            // for them; one that does not is as good as a missing version file
            loadFileTime = Now();
            loadServerVersionWww = Engine::Http::DownloadRequest::Start(
                UrlManager::GetServerFilePath(UpdateSignature::SignatureFile) + UrlManager::getNewTime(),
                textFileBodyLimit);
            std::shared_ptr<Engine::Http::DownloadRequest> signature = loadServerVersionWww;
            co_await Engine::Wait::For(signature);
            // The check reads the signature's text and error, so it has to run before Forget
            // disposes of the request.
            const std::string refusal = signedVersionRefusal(text, *signature);
            Forget(loadServerVersionWww);
            if (!refusal.empty()) {
                Engine::Debug::LogError("The server's version file is refused: " + refusal);
                Engine::Debug::Log("未加载到服务端版本文件：" + serverVersionPath);
                loadLocalDllVersion();
                co_return;
            }
            Engine::Debug::Log("The server's version file carries a valid signature");
        }
        int parsed = GameConfigParams::parserVersion(text);
        // With fewer than two parsed parts the server fields keep their values, which are 0 and
        // empty on a first pass; no installed version is then below the server's, and no download
        // starts.
        if (parsed < 2) {
            Engine::Debug::LogError("服务端版本文件出错！");
        } else {
            GameConfigParams::setParam("serverversion", GameConfigParams::FullVersion);
            GameConfigParams::setParam("serverresversion", GameConfigParams::ResVersion);
            GameConfigParams::setParam("serverpackversion", GameConfigParams::PackVersion);
            dllServerVersion = GameConfigParams::DllVersion;
            dllServerMD5 = GameConfigParams::DllMD5;
        }
        loadLocalDllVersion();
        co_return;
    }
    Engine::Debug::LogWarning("The server version file could not be fetched: " + serverVersionPath + ": " +
                              FailureOf(*request));
    // Failed attempts and watchdog timeouts share LocalServer, which stands at 10 after the
    // resource-path file arrived. When it reaches 0 the boot continues without a server version
    // instead of stopping.
    Forget(loadServerVersionWww);
    --LocalServer;
    if (LocalServer > 0) {
        RestartRoutine("loadServerVersionScript", loadServerVersionScript());
        co_return;
    }
    Engine::Debug::Log("未加载到服务端版本文件：" + serverVersionPath);
    loadLocalDllVersion();
}

std::string CodeUpdate::signedVersionRefusal(const std::string& versionText,
                                             const Engine::Http::DownloadRequest& signatureFile)
{
    // An empty string means acceptance and any other text is the reason for the refusal. The
    // digests are stored only at the end, after the signature, the entry for version.bytes and its
    // hash have all passed, so a refusal leaves signedDigests empty.
    if (updatePublicKey.empty()) return "";
    if (!signatureFile.Error().empty() || signatureFile.BytesReceived() == 0)
        return "its signature file " + signatureFile.Url() + " could not be fetched: " + FailureOf(signatureFile);
    std::string why;
    std::optional<std::map<std::string, std::string>> digests = UpdateSignature::Verify(signatureFile.Text(),
                                                                                        updatePublicKey, why);
    if (!digests) return why + " (" + signatureFile.Url() + ")";
    auto signedVersion = digests->find("version.bytes");
    if (signedVersion == digests->end()) return "its signature file does not name version.bytes";
    const std::string actual = UpdateSignature::Sha256(versionText);
    if (actual != signedVersion->second)
        return "its SHA-256 " + actual + " is not the one its signature file gives (" + signedVersion->second +
               "): it was changed";
    signedDigests = std::move(digests);
    return "";
}

std::string CodeUpdate::signedFileRefusal(const std::string& serverFile, const std::vector<uint8_t>& bytes) const
{
    if (updatePublicKey.empty()) return "";
    // With a key present, absent digests mean refusal. That is the state after a version file that
    // was refused or could not be fetched, so a signed package accepts no server file then.
    if (!signedDigests) return "no verified signature file vouches for " + serverFile;
    auto signedFile = signedDigests->find(serverFile);
    if (signedFile == signedDigests->end()) return "the signature file does not name " + serverFile;
    const std::string actual = UpdateSignature::Sha256(bytes);
    if (actual != signedFile->second) return "its SHA-256 " + actual + " is not the signed " + signedFile->second;
    return "";
}

void CodeUpdate::loadLocalDllVersion()
{
    // The web build keeps no module record on a device, so there is nothing to compare and it goes
    // directly to loading.
    if (Engine::Device::Current().Platform() == Engine::PlatformId::Web) {
        StartRoutine("LoadMetadata", LoadMetadata());
        return;
    }
    bool recorded = FileExists(localVersionFile);
    if (recorded) {
        std::string line = BootText::FirstLine(ReadAllText(localVersionFile));
        Engine::Debug::Log("本地DLL版本：" + line);
        // The record has the form that saveVersion writes, digest then version: "abc.12" gives the
        // digest "abc" and version 12. Split returns at least one piece, so parts[0] exists even
        // for an empty file.
        std::vector<std::string> parts = Split(line, '.');
        // an unreadable version counts as 0: nothing newer is cached
        dllLocalVersion = parts.size() > 1 ? ParseInt64(parts[1]).value_or(0) : 0;
        dllLocalMD5 = parts[0];
        // a record is only as good as the module it names: without that file in the cache the
        // device has no newer module, whatever the record says
        if (!FileExists(ResourceRoot() + GAME_DLL)) {
            Engine::Debug::LogWarning("dllversion.bytes records " + line +
                                      " but the cache holds no module: the record is not trusted");
            recorded = false;
            dllLocalVersion = 0;
            dllLocalMD5.clear();
        }
    }
    if (recorded) {
        // The server must be newer than both the cached and the packaged module. With cached 12,
        // packaged 10 and server 15 the digests decide; with packaged 15 nothing is fetched, even
        // though the cache is older.
        if (dllLocalVersion < dllServerVersion && dllLocalInlayVersion < dllServerVersion) {
            if (dllLocalMD5 == dllServerMD5) {
                Engine::Debug::Log("版本更新但文件没变" + std::to_string(dllLocalVersion) + "->" +
                                   std::to_string(dllServerVersion) + "=" + dllServerMD5);
                // Equal digests mean equal module content, so only the recorded number is raised
                // and the download is spared; without this write the same comparison would come up
                // at every start.
                saveVersion();
                StartRoutine("LoadMetadata", LoadMetadata());
            } else {
                // The flag makes the watchdog follow the download: it waits for
                // loadServerFileIndex to reach 1 and otherwise applies the 60-second limit.
                loadDllBegin = true;
                RestartRoutine("loadServerDllToLocalScript", loadServerDllToLocalScript());
            }
        } else {
            StartRoutine("LoadMetadata", LoadMetadata());
        }
        return;
    }
    // Without a usable record only the packaged version counts: packaged 10 against server 15
    // downloads, while 15 against 15 writes the record and loads.
    if (dllLocalInlayVersion < dllServerVersion) {
        loadDllBegin = true;
        RestartRoutine("loadServerDllToLocalScript", loadServerDllToLocalScript());
    } else {
        saveVersion();
        StartRoutine("LoadMetadata", LoadMetadata());
    }
}

void CodeUpdate::saveVersion()
{
    if (localVersionFile.empty()) return; // no resource root (web): nothing is cached
    WriteAllText(localVersionFile, dllServerMD5 + "." + std::to_string(dllServerVersion));
}

void CodeUpdate::gotoNextScene() { StartRoutine("LoadMetadata", LoadMetadata()); }

void CodeUpdate::reStart()
{
    Engine::Debug::Log("重新运行Dll版本检查流程");
    // This refills the retry counters but does not call Init, so the parameters and server path
    // taken from the resource-path file stay in force for the second pass.
    dll_local_url = ResourceRoot() + "/";
    loadLocalDllMaxcount = 5;
    LocalServer = 10;
    loadDllMaxCount = 5;
    // the version fields now describe the server's file; the installed-version check must see
    // the package's again, or the packaged module would take the server's version number
    if (std::optional<std::string> packaged = Engine::Device::Current().Resources().LoadText("version"))
        GameConfigParams::parserVersion(*packaged);
    Invoke("checkDllUpdate", 0.1f);
}

void CodeUpdate::gotoAutoUpdate()
{
    // usePackagedVersion has set this parameter when the module check ran. On the paths where Next
    // comes here directly it is absent, and the packaged version file supplies it before the next
    // component starts.
    if (!GameConfigParams::hasParam("packversion")) {
        std::optional<std::string> version = Engine::Device::Current().Resources().LoadText("version");
        if (version && GameConfigParams::parserVersion(*version) > 0) {
            GameConfigParams::setParam("packversion", GameConfigParams::PackVersion);
            GameConfigParams::setParam("inlayresversion", GameConfigParams::ResVersion);
        }
    }
    Engine::Debug::Log("gotoAutoUpdate");
    Owner()->AttachComponent<SDKLogoDLL>();
}

// --- helpers

std::string CodeUpdate::ResourceRoot() { return UrlManager::ResourcesRootPath(); }

void CodeUpdate::RestartRoutine(const std::string& name, Engine::Routine routine)
{
    // Stopping first keeps a single instance under the name. Several routines restart themselves
    // this way, so they return right after the call and touch no more state.
    StopRoutine(name);
    StartRoutine(name, std::move(routine));
}

// All watched steps share one start time, so whatever starts a watched request must set
// loadFileTime first; otherwise the limit would be measured from the step before and could expire
// at once.
float CodeUpdate::ElapsedSinceLoad() const { return Now() - loadFileTime; }

// --- the watchdog

void CodeUpdate::watchRequests()
{
    // If every attempt hangs, the 10 attempts take about 60 seconds before the HTTP client takes
    // over, here with 5 attempts instead of the 3 given after plain failures.
    if (resPthWww && ElapsedSinceLoad() > 6.0f) {
        --LocalServer;
        if (LocalServer > 0) {
            Forget(resPthWww);
            RestartRoutine("loadResPath", loadResPath());
        } else {
            LocalServer = 5;
            Forget(resPthWww);
            // The waiting routine has to be stopped as well, or it could go on after its request
            // is gone and count the same failure again beside GetHttpFile.
            StopRoutine("loadResPath");
            Engine::Debug::LogError("资源配置文件下载超时，改用HTTP客户端重试");
            RestartRoutine("GetHttpFile", GetHttpFile(UrlManager::GetServerFilePath(RES_PATH)));
        }
    }

    if (loadDllBegin) {
        // The index moves from 0 to 1 when the module is there, so the progress value jumps from 0
        // to 100 with no steps between.
        currentValue = loadServerFileIndex * 100;
        if (loadServerFileIndex >= 1) {
            if (dllServerVersion != 0) dllLocalVersion = dllServerVersion;
            // The flag is cleared before the next step starts; left set, this branch would write
            // the record and start LoadMetadata again in every frame.
            loadDllBegin = false;
            saveVersion();
            StartRoutine("LoadMetadata", LoadMetadata());
        } else if (ElapsedSinceLoad() > 60.0f) {
            if (dllwww) Engine::Debug::LogError("DLL From Server failed: " + dllwww->Url() + ": given up after 60 s");
            // Five attempts of 60 seconds limit a hanging download to about 5 minutes. After the
            // last one LoadMetadata starts without saveVersion, so the record does not claim a
            // module that never arrived.
            --loadDllMaxCount;
            if (loadDllMaxCount > 0) {
                Forget(dllwww);
                RestartRoutine("loadServerDllToLocalScript", loadServerDllToLocalScript());
            } else {
                loadDllBegin = false;
                Forget(dllwww);
                StopRoutine("loadServerDllToLocalScript");
                StartRoutine("LoadMetadata", LoadMetadata());
            }
        }
    }

    // The request here may be the version file or its signature file. In both cases the retry
    // starts with the version file again, because the signature is checked against the text of the
    // same pass.
    if (loadServerVersionWww && ElapsedSinceLoad() > 6.0f) {
        Engine::Debug::LogWarning("The server version file could not be fetched: " + loadServerVersionWww->Url() +
                                  ": given up after 6 s");
        --LocalServer;
        Forget(loadServerVersionWww);
        if (LocalServer > 0) {
            RestartRoutine("loadServerVersionScript", loadServerVersionScript());
        } else {
            // The routine is stopped before the decision is taken directly, so that it can't reach
            // loadLocalDllVersion a second time.
            StopRoutine("loadServerVersionScript");
            loadLocalDllVersion();
        }
    }

    if (localDllWww && ElapsedSinceLoad() > DLL_TIMEOUT) {
        // The URL is copied first because Forget resets the pointer it is read from, and the
        // failure text needs it afterwards.
        const std::string url = localDllWww->Url();
        Forget(localDllWww);
        moduleReadFailed(url + ": given up after " + std::to_string(static_cast<int>(DLL_TIMEOUT)) + " s");
    }
}
