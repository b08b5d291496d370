// Publishing a game module: the update-server folder (res_path.txt, version.bytes, the compressed
// module and metadata images named with their digests) and the package folder (the packaged text
// resources and the packaged module and metadata images), laid out where the boot reads them.
#pragma once

#include "platform/services/PlatformId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PublishOptions {
    std::string modulePath;         // the built game module (a shared library)
    std::string version;            // the full version X.Y.Z; its last part is the resource version
    std::int64_t moduleVersion = 0; // the game module's version number
    Engine::PlatformId platform = Engine::PlatformId::Android;
    std::string serverOut;                                      // the update-server folder, or "" for none
    std::string packageOut;                                     // the package folder, or "" for none
    std::string channel = "test";                               // selector of the res_path.txt line
    std::string subPath;                                        // server sub-path of the channel, without a leading "/"
    std::string updateServer;                                   // GameConfig "updateserver"
    std::string backupServer;                                   // GameConfig "backupdate"
    std::vector<std::pair<std::string, std::string>> config;    // further GameConfig lines
    std::vector<std::pair<std::string, std::string>> resParams; // parameters on the res_path.txt line
    std::string signKey;   // an Ed25519 private key (PEM) that signs the server folder, or ""
    std::string publicKey; // the matching public key (PEM) for the package, or ""
};

struct PublishResult {
    std::string moduleName;                                           // from the module's manifest
    std::string moduleFile;                                           // the file base name ("quill")
    std::string moduleDigest;                                         // MD5 of the compressed module, upper-case hex
    std::vector<std::pair<std::string, std::string>> metadataDigests; // module name, digest
    std::vector<std::string> written;                                 // every file written
};

// Why a text is no full version X.Y.Z (whole numbers between single dots, two parts or more);
// "" when it is one.
std::string VersionProblem(const std::string& version);
// Why a text cannot stand as an update-server location in GameConfig (it would break its line);
// "" when it can.
std::string ServerUrlProblem(const std::string& url);

// Publishes; raises std::runtime_error with a clear message for bad options or unreadable input.
// Nothing is written before every input has been checked.
PublishResult Publish(const PublishOptions& options);

// The folder below a server or package root that holds the files of a platform:
// "ABResources/<platform folder>" (+ "_All" on the update server).
std::string PlatformResourceFolder(Engine::PlatformId platform, bool server);

// Writes a fresh Ed25519 key pair: `name`.key (the private key, readable by its owner only) and
// `name`.pub; raises std::runtime_error when either exists already (nothing is overwritten).
// Returns the two paths.
std::pair<std::string, std::string> MakeKeyPair(const std::string& name);

// Packs every regular file below a folder (names relative to it, "/" separators, sorted) into a
// custom resource pack file; returns the number of files.
int PackFolder(const std::string& folder, const std::string& packFile);
