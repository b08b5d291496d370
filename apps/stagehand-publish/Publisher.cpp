// The publisher. Server files carry "_MD5" + digest in their names, because the boot asks for a
// module build by its digest; version.bytes names the module's digest and version and each
// metadata image's digest.
#include "Publisher.h"

#include "boot/UrlManager.h"
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/modules/FrameworkFingerprint.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/MetadataImage.h"
#include "platform/modules/ModuleManifest.h"
#include "platform/services/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!Engine::ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& content, PublishResult& result)
{
    fs::create_directories(path.parent_path());
    if (!Engine::WriteWholeFile(path.string(), content)) throw std::runtime_error("cannot write " + path.string());
    result.written.push_back(path.string());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, PublishResult& result)
{
    WriteFile(path, std::string(bytes.begin(), bytes.end()), result);
}

bool ValidVersion(const std::string& version)
{
    auto dot = version.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == version.size()) return false;
    return std::all_of(version.begin(), version.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

bool SafeSubPath(const std::string& sub)
{
    if (sub.empty()) return true;
    if (sub.front() == '/' || sub.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(sub))
        if (part == ".." || part == ".") return false;
    return true;
}

bool PlainValue(const std::string& text)
{
    return text.find_first_of(",;\r\n") == std::string::npos;
}

} // namespace

std::string PlatformResourceFolder(Engine::PlatformId platform, bool server)
{
    auto folder = UrlManager::GetPlatformFolderForAssetBundles(platform);
    return "ABResources/" + folder.value_or("") + (server ? "_All" : "");
}

PublishResult Publish(const PublishOptions& options)
{
    if (options.modulePath.empty()) throw std::runtime_error("--module is required");
    if (!ValidVersion(options.version)) throw std::runtime_error("--version must look like X.Y.Z (digits and dots): " + options.version);
    if (options.moduleVersion <= 0) throw std::runtime_error("--module-version must be a positive number");
    if (options.serverOut.empty() && options.packageOut.empty()) throw std::runtime_error("give --server-out, --package-out or both");
    if (!SafeSubPath(options.subPath)) throw std::runtime_error("--sub-path must be a relative path without '..': " + options.subPath);
    if (!PlainValue(options.channel) || !PlainValue(options.subPath)) throw std::runtime_error("--channel and --sub-path may hold no ',' or ';'");
    for (const auto& [key, value] : options.resParams)
        if (key.empty() || !PlainValue(key) || !PlainValue(value) || key.find('=') != std::string::npos)
            throw std::runtime_error("--res-param must be KEY=VALUE without ',' or ';': " + key + "=" + value);
    for (const auto& [key, value] : options.config)
        if (key.empty() || key.find_first_of(",\r\n") != std::string::npos || value.find_first_of(",\r\n") != std::string::npos)
            throw std::runtime_error("--config must be KEY=VALUE without ',': " + key + "=" + value);
    if (!UrlManager::GetPlatformFolderForAssetBundles(options.platform))
        throw std::runtime_error("platform " + Engine::PlatformIdName(options.platform) + " has no resource folder");

    const std::vector<uint8_t> image = ReadFile(options.modulePath);
    auto manifest = Engine::ReadModuleManifest(image);
    if (!manifest) throw std::runtime_error(options.modulePath + " is not a game module (no module manifest)");
    if (manifest->fingerprint != Engine::FrameworkFingerprint())
        throw std::runtime_error(options.modulePath + " was built against another framework build (fingerprint " + manifest->fingerprint +
                                 ", this publisher " + Engine::FrameworkFingerprint() + ")");

    PublishResult result;
    result.moduleName = manifest->name;
    result.moduleFile = manifest->name;
    std::transform(result.moduleFile.begin(), result.moduleFile.end(), result.moduleFile.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::vector<uint8_t> module = ZipUtils::Compress(image);
    result.moduleDigest = utility::Md5Of(module);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> metadata;
    for (const auto& name : Engine::PrecompiledModuleNames()) {
        auto bytes = ZipUtils::Compress(Engine::WriteMetadataImage({name, Engine::FrameworkFingerprint()}));
        result.metadataDigests.emplace_back(name, utility::Md5Of(bytes));
        metadata.emplace_back(name, std::move(bytes));
    }

    std::string versionText = options.version + "\n" + result.moduleDigest + "." + std::to_string(options.moduleVersion);
    for (const auto& [name, digest] : result.metadataDigests) versionText += "\n" + name + ":" + digest;

    if (!options.serverOut.empty()) {
        const fs::path top = fs::path(options.serverOut) / PlatformResourceFolder(options.platform, true);
        const fs::path files = (options.subPath.empty() ? fs::path(options.serverOut) : fs::path(options.serverOut) / options.subPath) /
                               PlatformResourceFolder(options.platform, true);
        std::string params;
        for (const auto& [key, value] : options.resParams) params += (params.empty() ? "" : ";") + key + "=" + value;
        std::string line = options.channel + "," + options.subPath + (params.empty() ? "" : "," + params);
        WriteFile(top / "res_path.txt", line + "\n", result);
        WriteFile(files / "version.bytes", versionText, result);
        WriteFile(files / (result.moduleFile + "_MD5" + result.moduleDigest), module, result);
        for (size_t i = 0; i < metadata.size(); ++i) {
            WriteFile(files / (metadata[i].first + ".bytes_MD5" + result.metadataDigests[i].second), metadata[i].second, result);
            WriteFile(files / (metadata[i].first + ".bytes"), metadata[i].second, result);
        }
    }
    if (!options.packageOut.empty()) {
        const fs::path root(options.packageOut);
        WriteFile(root / "Resources" / "version.txt", versionText, result);
        WriteFile(root / "Resources" / "info.txt",
                  "stagehand-publish " + result.moduleName + " " + options.version + " module " + std::to_string(options.moduleVersion), result);
        std::string config;
        if (!options.updateServer.empty()) config += "updateserver," + options.updateServer + "\n";
        if (!options.backupServer.empty()) config += "backupdate," + options.backupServer + "\n";
        config += "market," + options.channel + "\n";
        for (const auto& [key, value] : options.config) config += key + "," + value + "\n";
        WriteFile(root / "Resources" / "GameConfig.txt", config, result);
        const bool web = options.platform == Engine::PlatformId::Web;
        const fs::path data = root / "PackagedData" / PlatformResourceFolder(options.platform, web);
        if (!web) WriteFile(data / result.moduleFile, module, result);
        for (size_t i = 0; i < metadata.size(); ++i) {
            std::string name = metadata[i].first + ".bytes" + (web ? "_MD5" + result.metadataDigests[i].second : "");
            WriteFile(data / name, metadata[i].second, result);
        }
    }
    return result;
}

int PackFolder(const std::string& folder, const std::string& packFile)
{
    if (!fs::is_directory(folder)) throw std::runtime_error("not a folder: " + folder);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.emplace_back(fs::relative(entry.path(), folder).generic_string(), ReadFile(entry.path().string()));
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto pack = utility::compressCustomPack(files);
    PublishResult ignored;
    if (fs::path(packFile).has_parent_path()) fs::create_directories(fs::path(packFile).parent_path());
    WriteFile(packFile, pack, ignored);
    return static_cast<int>(files.size());
}
