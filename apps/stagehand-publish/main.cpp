// stagehand-publish: the tool of whoever ships hot updates. It lays out an update-server folder and
// a package folder for a built game module, or packs a folder into a custom resource pack.
#include "Publisher.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

const char* Usage = R"(usage:
  stagehand-publish --module FILE --version X.Y.Z --module-version N [--platform NAME]
                    [--server-out DIR] [--package-out DIR] [--channel ID] [--sub-path P]
                    [--update-server URL] [--backup-server URL]
                    [--config KEY=VALUE]... [--res-param KEY=VALUE]...
                    [--sign-key FILE] [--public-key FILE]
  stagehand-publish --pack DIR --pack-out FILE
  stagehand-publish --make-key-pair NAME

  --module FILE          a built game module (shared library with a module manifest)
  --version X.Y.Z        the full version; its last part is the resource version
  --module-version N     the game module's version number
  --platform NAME        Android (default), IOS, WindowsPlayer, WindowsEditor, MacPlayer, Web
  --server-out DIR       write an update-server folder: res_path.txt, version.bytes, the module
                         as <name>_MD5<digest> and the metadata images
  --package-out DIR      write a package folder: Resources/{version,info,GameConfig}.txt and
                         PackagedData/ABResources/<platform>/ with the module and metadata images
  --channel ID           selector of the res_path.txt line (default "test")
  --sub-path P           server sub-path of the channel (default empty)
  --update-server URL    the "updateserver" line of GameConfig
  --backup-server URL    the "backupdate" line of GameConfig
  --config KEY=VALUE     a further GameConfig line (repeatable)
  --res-param KEY=VALUE  a parameter on the res_path.txt line (repeatable)
  --sign-key FILE        sign the server folder with this Ed25519 private key (PEM): writes
                         version.bytes.sig beside version.bytes with the SHA-256 of version.bytes,
                         the module and the metadata images, signed
  --public-key FILE      put this Ed25519 public key (PEM) into the package as Resources/UpdateKey.txt:
                         the package then takes a server version file only with a valid signature
                         and a module only with its signed SHA-256
  --make-key-pair NAME   write a fresh key pair: NAME.key (private, mode 0600) and NAME.pub;
                         an existing file is never overwritten
  --pack DIR             pack every file below DIR into a custom resource pack
  --pack-out FILE        where the pack goes
  --help                 this text
exit codes: 0 done, 1 publishing failed, 2 bad arguments
)";

struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::pair<std::string, std::string> KeyValue(const std::string& option, const std::string& text)
{
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw BadArguments(option + " wants KEY=VALUE, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

} // namespace

int main(int argc, char** argv)
{
    PublishOptions options;
    std::string packDir, packOut, keyPairName;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw BadArguments(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << Usage;
                return 0;
            } else if (arg == "--module") options.modulePath = value();
            else if (arg == "--version") options.version = value();
            else if (arg == "--module-version") {
                std::string text = value();
                try {
                    size_t used = 0;
                    options.moduleVersion = std::stoll(text, &used);
                    if (used != text.size()) throw BadArguments("");
                } catch (const std::exception&) {
                    throw BadArguments("--module-version wants a number, got '" + text + "'");
                }
            } else if (arg == "--platform") {
                std::string name = value();
                auto platform = Engine::ParsePlatformId(name);
                if (!platform) throw BadArguments("unknown platform '" + name + "'");
                options.platform = *platform;
            } else if (arg == "--server-out") options.serverOut = value();
            else if (arg == "--package-out") options.packageOut = value();
            else if (arg == "--channel") options.channel = value();
            else if (arg == "--sub-path") options.subPath = value();
            else if (arg == "--update-server") options.updateServer = value();
            else if (arg == "--backup-server") options.backupServer = value();
            else if (arg == "--config") options.config.push_back(KeyValue(arg, value()));
            else if (arg == "--res-param") options.resParams.push_back(KeyValue(arg, value()));
            else if (arg == "--pack") packDir = value();
            else if (arg == "--pack-out") packOut = value();
            else if (arg == "--sign-key") options.signKey = value();
            else if (arg == "--public-key") options.publicKey = value();
            else if (arg == "--make-key-pair") keyPairName = value();
            else throw BadArguments("unknown argument '" + arg + "'");
        }
        if (packDir.empty() != packOut.empty()) throw BadArguments("--pack and --pack-out go together");
        if (packDir.empty() && options.modulePath.empty() && keyPairName.empty())
            throw BadArguments("nothing to do: give --module ..., --pack ... or --make-key-pair ...");
    } catch (const BadArguments& error) {
        std::cerr << "stagehand-publish: " << error.what() << "\n\n" << Usage;
        return 2;
    }

    try {
        if (!keyPairName.empty()) {
            auto [privatePath, publicPath] = MakeKeyPair(keyPairName);
            std::cout << "wrote " << privatePath << " (the private key: keep it secret, never in a package)" << std::endl;
            std::cout << "wrote " << publicPath << " (the public key: --public-key when packaging)" << std::endl;
        }
        if (!packDir.empty()) {
            int count = PackFolder(packDir, packOut);
            std::cout << "packed " << count << " files into " << packOut << "\n";
        }
        if (!options.modulePath.empty()) {
            auto result = Publish(options);
            std::cout << "module " << result.moduleName << " (" << result.moduleFile << ") digest " << result.moduleDigest << "\n";
            for (const auto& file : result.written) std::cout << "wrote " << file << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "stagehand-publish: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
