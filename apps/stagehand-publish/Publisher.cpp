// The publisher. Server files carry "_MD5" + digest in their names, because the boot asks for a
// module build by its digest; version.bytes names the module's digest and version and each
// metadata image's digest.
#include "Publisher.h"

#include "boot/UpdateSignature.h"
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
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Throws when the file cannot be read, so callers never mistake a failed read for an empty file.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!Engine::ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::string ReadText(const std::string& path)
{
    auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// Writes a new file that must not exist yet, with the permission bits given.
void WriteNewFile(const std::string& path, const std::string& content, mode_t mode)
{
    // O_EXCL makes the creation fail if the path exists, even if it appeared after the caller's
    // own check. The mode applies from the moment of creation, so a private key is at no time open
    // to other users.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot create " + path + (errno == EEXIST ? ": it exists already" : ""));
    // A short write counts as a failure. The close comes first in the condition below so that the
    // descriptor is released even then, and its result counts because some file systems report
    // write errors only there.
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    if (::close(fd) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// The path is recorded only after the write succeeded, so the list holds finished files in the
// order they were written.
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

// Tests the text alone, without touching the disk. Empty is allowed and means the server folder
// itself. A leading slash is refused because joining an absolute path with the / operator discards
// the left side. Parts are compared whole: "a/../b" fails, while "a..b" passes.
bool SafeSubPath(const std::string& sub)
{
    if (sub.empty()) return true;
    if (sub.front() == '/' || sub.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(sub))
        if (part == ".." || part == ".") return false;
    return true;
}

// A comma separates the fields of the res_path.txt line, a semicolon its parameters, and a line
// break ends it, so none of them may occur inside a value.
bool PlainValue(const std::string& text) { return text.find_first_of(",;\r\n") == std::string::npos; }

} // namespace

// An empty result means the version is good. The whole text must match: "1.2" and "1.2.3" pass,
// while "1", "1..2", "1.2." and "v1.2" fail. This also keeps line breaks out of the version, which
// is the first line of version.bytes.
std::string VersionProblem(const std::string& version)
{
    static const std::regex full("[0-9]+(\\.[0-9]+)+");
    return std::regex_match(version, full)
               ? ""
               : "must look like X.Y.Z (whole numbers between single dots): '" + version + "'";
}

// A line break in a URL would start another entry in GameConfig.txt. The bytes are compared as
// unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control characters.
// An empty URL passes, and its entry is then left out.
std::string ServerUrlProblem(const std::string& url)
{
    bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return control ? "may hold no line break or other control character" : "";
}

// A platform without a folder would yield a bare "ABResources/", so Publish refuses such a
// platform before it calls this.
std::string PlatformResourceFolder(Engine::PlatformId platform, bool server)
{
    auto folder = UrlManager::GetPlatformFolderForAssetBundles(platform);
    return "ABResources/" + folder.value_or("") + (server ? "_All" : "");
}

// Checks every option, reads the keys and the module and builds all contents in memory before the
// first write, so a refused input leaves no files behind. The server folder and the package are
// then filled independently from the same bytes, which keeps their digests in agreement. A write
// that fails midway throws and leaves the earlier files in place.
PublishResult Publish(const PublishOptions& options)
{
    if (options.modulePath.empty()) throw std::runtime_error("--module is required");
    if (auto problem = VersionProblem(options.version); !problem.empty())
        throw std::runtime_error("--version " + problem);
    if (auto problem = ServerUrlProblem(options.updateServer); !problem.empty())
        throw std::runtime_error("--update-server " + problem);
    if (auto problem = ServerUrlProblem(options.backupServer); !problem.empty())
        throw std::runtime_error("--backup-server " + problem);
    if (options.moduleVersion <= 0) throw std::runtime_error("--module-version must be a positive number");
    if (options.serverOut.empty() && options.packageOut.empty())
        throw std::runtime_error("give --server-out, --package-out or both");
    if (!SafeSubPath(options.subPath))
        throw std::runtime_error("--sub-path must be a relative path without '..': " + options.subPath);
    if (!PlainValue(options.channel) || !PlainValue(options.subPath))
        throw std::runtime_error("--channel and --sub-path may hold no ',' or ';'");
    // A key may not hold '=', since that sign marks where the value starts; the value itself may.
    for (const auto& [key, value] : options.resParams)
        if (key.empty() || !PlainValue(key) || !PlainValue(value) || key.find('=') != std::string::npos)
            throw std::runtime_error("--res-param must be KEY=VALUE without ',' or ';': " + key + "=" + value);
    // A semicolon is fine here, because each pair gets its own line in GameConfig.txt.
    for (const auto& [key, value] : options.config)
        if (key.empty() || key.find_first_of(",\r\n") != std::string::npos ||
            value.find_first_of(",\r\n") != std::string::npos)
            throw std::runtime_error("--config must be KEY=VALUE without ',': " + key + "=" + value);
    if (!UrlManager::GetPlatformFolderForAssetBundles(options.platform))
        throw std::runtime_error("platform " + Engine::PlatformIdName(options.platform) + " has no resource folder");
    if (!options.signKey.empty() && options.serverOut.empty())
        throw std::runtime_error("--sign-key signs the server folder: give --server-out");
    if (!options.publicKey.empty() && options.packageOut.empty())
        throw std::runtime_error("--public-key goes into the package: give --package-out");
    // the keys are checked before anything is written; a key's own text never goes into an error
    auto readKey = [](const std::string& path, const auto& check) {
        // The check's return value is dropped; only whether it throws matters. Its message is
        // passed on with the path in front, so that the user knows which key is meant.
        std::string key = ReadText(path);
        try {
            check(key);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(path + " holds " + error.what());
        }
        return key;
    };
    const std::string signKey = options.signKey.empty() ? "" : readKey(options.signKey, UpdateSignature::PublicKeyOf);
    const std::string publicKey = options.publicKey.empty()
                                      ? ""
                                      : readKey(options.publicKey, UpdateSignature::CheckPublicKey);

    const std::vector<uint8_t> image = ReadFile(options.modulePath);
    auto manifest = Engine::ReadModuleManifest(image);
    if (!manifest) throw std::runtime_error(options.modulePath + " is not a game module (no module manifest)");
    // The metadata images below are stamped with this publisher's own fingerprint, so a module
    // built against another framework would not belong with them.
    if (manifest->fingerprint != Engine::FrameworkFingerprint())
        throw std::runtime_error(options.modulePath + " was built against another framework build (fingerprint " +
                                 manifest->fingerprint + ", this publisher " + Engine::FrameworkFingerprint() + ")");

    PublishResult result;
    result.moduleName = manifest->name;
    result.moduleFile = manifest->name;
    // Only the file name is lowered; moduleName keeps the manifest's spelling. A module "GameMain"
    // is written as "gamemain".
    std::transform(result.moduleFile.begin(), result.moduleFile.end(), result.moduleFile.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The digest covers the compressed bytes, which are what gets written. A digest of the raw
    // image would not match the published file.
    const std::vector<uint8_t> module = ZipUtils::Compress(image);
    result.moduleDigest = utility::Md5Of(module);

    // Filled in step with result.metadataDigests, so that index i means the same image in both.
    // The loops below rely on that.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> metadata;
    for (const auto& name : Engine::PrecompiledModuleNames()) {
        auto bytes = ZipUtils::Compress(Engine::WriteMetadataImage({name, Engine::FrameworkFingerprint()}));
        result.metadataDigests.emplace_back(name, utility::Md5Of(bytes));
        metadata.emplace_back(name, std::move(bytes));
    }

    // For version 1.2.0, module digest D and module version 7 the text is "1.2.0", then "D.7",
    // then one "name:digest" line per metadata image, with no line break at the end.
    std::string versionText = options.version + "\n" + result.moduleDigest + "." +
                              std::to_string(options.moduleVersion);
    for (const auto& [name, digest] : result.metadataDigests) versionText += "\n" + name + ":" + digest;

    if (!options.serverOut.empty()) {
        // res_path.txt stays under the server root, while the files it points to move below the
        // sub-path. With server folder "out", sub-path "v2" and platform folder F, it lands in
        // out/ABResources/F_All and version.bytes in out/v2/ABResources/F_All.
        const fs::path top = fs::path(options.serverOut) / PlatformResourceFolder(options.platform, true);
        const fs::path files = (options.subPath.empty() ? fs::path(options.serverOut)
                                                        : fs::path(options.serverOut) / options.subPath) /
                               PlatformResourceFolder(options.platform, true);
        std::string params;
        for (const auto& [key, value] : options.resParams) params += (params.empty() ? "" : ";") + key + "=" + value;
        // Channel "beta", sub-path "v2" and parameters a=1 and b=2 give "beta,v2,a=1;b=2". Without
        // parameters the third field goes together with its comma, but an empty sub-path keeps its
        // comma: "beta,".
        std::string line = options.channel + "," + options.subPath + (params.empty() ? "" : "," + params);
        WriteFile(top / "res_path.txt", line + "\n", result);
        WriteFile(files / "version.bytes", versionText, result);
        WriteFile(files / (result.moduleFile + "_MD5" + result.moduleDigest), module, result);
        // The signature is made over these names and bytes, so they must be exactly what is
        // written. The names are bare, without the folder.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> signedFiles{
            {"version.bytes", std::vector<uint8_t>(versionText.begin(), versionText.end())},
            {result.moduleFile + "_MD5" + result.moduleDigest, module}};
        for (size_t i = 0; i < metadata.size(); ++i) {
            const std::string named = metadata[i].first + ".bytes_MD5" + result.metadataDigests[i].second;
            WriteFile(files / named, metadata[i].second, result);
            // The same bytes again under the plain name, without the digest.
            WriteFile(files / (metadata[i].first + ".bytes"), metadata[i].second, result);
            signedFiles.emplace_back(named, metadata[i].second);
        }
        // the signature goes last: a folder with a signature is complete
        if (!signKey.empty())
            WriteFile(files / UpdateSignature::SignatureFile, UpdateSignature::Sign(signedFiles, signKey), result);
    }
    if (!options.packageOut.empty()) {
        const fs::path root(options.packageOut);
        WriteFile(root / "Resources" / "version.txt", versionText, result);
        WriteFile(root / "Resources" / "info.txt",
                  "stagehand-publish " + result.moduleName + " " + options.version + " module " +
                      std::to_string(options.moduleVersion),
                  result);
        // One "key,value" line per setting. The market line is always there, and the caller's own
        // pairs follow it.
        std::string config;
        if (!options.updateServer.empty()) config += "updateserver," + options.updateServer + "\n";
        if (!options.backupServer.empty()) config += "backupdate," + options.backupServer + "\n";
        config += "market," + options.channel + "\n";
        for (const auto& [key, value] : options.config) config += key + "," + value + "\n";
        WriteFile(root / "Resources" / "GameConfig.txt", config, result);
        if (!publicKey.empty())
            WriteFile(root / "Resources" / (std::string(UpdateSignature::PublicKeyResource) + ".txt"), publicKey,
                      result);
        // A web package mirrors the server layout, with the "_All" folder and digests in the
        // metadata names, and carries no module file. Other platforms get the module and plain
        // names: "Core.bytes" instead of "Core.bytes_MD5" plus digest.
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

std::pair<std::string, std::string> MakeKeyPair(const std::string& name)
{
    if (name.empty()) throw std::runtime_error("--make-key-pair wants a name");
    const std::string privatePath = name + ".key", publicPath = name + ".pub";
    // Both paths are tested before either is written, so that an old .pub file does not leave a
    // new .key without its partner.
    for (const auto& path : {privatePath, publicPath})
        if (fs::exists(path)) throw std::runtime_error(path + " exists already; nothing was written");
    if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
    UpdateSignature::KeyPair keys = UpdateSignature::MakeKeyPair();
    WriteNewFile(privatePath, keys.privateKeyPem, 0600);
    WriteNewFile(publicPath, keys.publicKeyPem, 0644);
    return {privatePath, publicPath};
}

// Returns the number of files packed; an empty folder gives 0 and still writes a pack.
int PackFolder(const std::string& folder, const std::string& packFile)
{
    if (!fs::is_directory(folder)) throw std::runtime_error("not a folder: " + folder);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // Names are stored relative to the folder with forward slashes, such as "sub/a.txt". Only
    // regular files count, so an empty subfolder leaves no trace.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.emplace_back(fs::relative(entry.path(), folder).generic_string(), ReadFile(entry.path().string()));
    // Directory iteration has no specified order; sorting makes the order of entries depend on the
    // names alone.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto pack = utility::compressCustomPack(files);
    PublishResult ignored;
    if (fs::path(packFile).has_parent_path()) fs::create_directories(fs::path(packFile).parent_path());
    WriteFile(packFile, pack, ignored);
    return static_cast<int>(files.size());
}
