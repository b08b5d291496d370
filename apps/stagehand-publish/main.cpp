// stagehand-publish: the tool of whoever ships hot updates. It lays out an update-server folder and
// a package folder for a built game module, or packs a folder into a custom resource pack.
#include "../common/CommandLine.h"
#include "Publisher.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Turns the command line into up to three jobs, run in a fixed order when their options are given:
// writing a key pair, packing a folder, publishing a module. Parsing writes the option values
// straight into a PublishOptions and a few local strings and runs the checks on them, so no job
// starts on a text that failed its check. MakeKeyPair, PackFolder and Publish do the work and
// report failure by throwing, which main turns into one line on standard error and exit code 1.
const char* const Description =
    "Publishes a built game module: an update-server folder (res_path.txt, version.bytes, the module as\n"
    "<name>_MD5<digest> and the metadata images) and a package folder (Resources/{version,info,GameConfig}.txt\n"
    "and PackagedData/ABResources/<platform>/ with the module and metadata images). Or packs every file below\n"
    "a folder into a custom resource pack:\n"
    "  stagehand-publish --module FILE --version X.Y.Z --module-version N [--server-out DIR] [--package-out DIR] ...\n"
    "  stagehand-publish --pack DIR --pack-out FILE\n"
    "  stagehand-publish --make-key-pair NAME";

// A check that passes when problem(text) is "".
CLI::Validator Passes(std::string (*problem)(const std::string&))
{
    // CLI11 reads an empty string from a validator as success and other text as the error message,
    // which is also how the problem functions answer, so the result passes through unchanged. The
    // pointer is captured by value because the validator outlives this call.
    return CLI::Validator([problem](std::string& text) { return problem(text); }, "");
}

// A repeatable KEY=VALUE option that appends to `into`.
CLI::Option* AddKeyValues(CLI::App& app, const std::string& name,
                          std::vector<std::pair<std::string, std::string>>& into, const std::string& description)
{
    // The callback keeps a reference to `into` and runs during parsing, so the vector must live
    // until then. take_all keeps the values of every repetition of the option.
    return app
        .add_option_function<std::vector<std::string>>(
            name,
            [&into](const std::vector<std::string>& items) {
                // Splits at the first '=' only: "a=b=c" gives key "a" and value "b=c". It relies
                // on the check below; with no '=', find returns npos, npos + 1 wraps to 0, and the
                // whole text would become both key and value.
                for (const auto& item : items)
                    into.emplace_back(item.substr(0, item.find('=')), item.substr(item.find('=') + 1));
            },
            description)
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Position 0 would mean an empty key, so "=x" is refused, while "x=" passes with
                // an empty value.
                auto eq = text.find('=');
                return eq == std::string::npos || eq == 0 ? "wants KEY=VALUE, got '" + text + "'" : "";
            },
            "KEY=VALUE"))
        ->take_all();
}

// Why a name is no platform ("" when it is one).
std::string PlatformProblem(const std::string& name)
{
    return Engine::ParsePlatformId(name) ? "" : "unknown platform '" + name + "'";
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the app because the options below bind to its fields by reference and fill
    // them during parsing.
    PublishOptions options;
    std::string platform = "Android", packDir, packOut, keyPairName;

    CLI::App app(Description, "stagehand-publish");
    app.add_option("--module", options.modulePath, "a built game module (shared library with a module manifest)");
    app.add_option("--version", options.version, "the full version; its last part is the resource version")
        ->check(Passes(VersionProblem));
    // The range starts at 1 while the field starts at 0, so a 0 after parsing means the option was
    // not given.
    Stagehand::Apps::AddWholeNumber(app, "--module-version", options.moduleVersion, "the game module's version number",
                                    std::int64_t{1}, std::numeric_limits<std::int64_t>::max());
    app.add_option("--platform", platform, "Android, IOS, WindowsPlayer, WindowsEditor, MacPlayer, Web")
        ->check(Passes(PlatformProblem))
        ->capture_default_str();
    app.add_option("--server-out", options.serverOut, "write an update-server folder here");
    app.add_option("--package-out", options.packageOut, "write a package folder here");
    app.add_option("--channel", options.channel, "selector of the res_path.txt line")->capture_default_str();
    app.add_option("--sub-path", options.subPath, "server sub-path of the channel (default empty)");
    app.add_option("--update-server", options.updateServer, "the \"updateserver\" line of GameConfig")
        ->check(Passes(ServerUrlProblem));
    app.add_option("--backup-server", options.backupServer, "the \"backupdate\" line of GameConfig")
        ->check(Passes(ServerUrlProblem));
    AddKeyValues(app, "--config", options.config, "a further GameConfig line (repeatable)");
    AddKeyValues(app, "--res-param", options.resParams, "a parameter on the res_path.txt line (repeatable)");
    app.add_option(
        "--sign-key", options.signKey,
        "sign the server folder with this Ed25519 private key (PEM): writes version.bytes.sig beside version.bytes");
    app.add_option(
        "--public-key", options.publicKey,
        "put this Ed25519 public key (PEM) into the package as Resources/UpdateKey.txt; the package then takes "
        "only signed server files");
    app.add_option(
        "--make-key-pair", keyPairName,
        "write a fresh key pair: NAME.key (private, mode 0600) and NAME.pub; an existing file is never overwritten");
    app.add_option("--pack", packDir, "pack every file below DIR into a custom resource pack");
    app.add_option("--pack-out", packOut, "where the pack goes");
    app.footer("exit codes: 0 done, 1 publishing failed, 2 bad arguments");
    // The options hold their final values only from here on; a returned value ends the program as
    // its exit code.
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
    // The two tests differ exactly when one option is given without the other; both or neither
    // pass.
    if (packDir.empty() != packOut.empty())
        return Stagehand::Apps::BadArguments(app, "--pack and --pack-out go together");
    // Testing packDir is enough for packing, since the check above ties packOut to it. Output
    // folders alone do not count as a job.
    if (packDir.empty() && options.modulePath.empty() && keyPairName.empty())
        return Stagehand::Apps::BadArguments(app,
                                             "nothing to do: give --module ..., --pack ... or --make-key-pair ...");
    // Dereferenced without a test because PlatformProblem has refused unknown names. The default
    // is not a given value and skips that check, so it must stay a name that ParsePlatformId
    // knows.
    options.platform = *Engine::ParsePlatformId(platform);

    try {
        // The jobs do not exclude each other: one run can do all three. A job that throws stops
        // those after it, but what earlier jobs wrote stays.
        if (!keyPairName.empty()) {
            auto [privatePath, publicPath] = MakeKeyPair(keyPairName);
            std::cout << "wrote " << privatePath << " (the private key: keep it secret, never in a package)"
                      << std::endl;
            std::cout << "wrote " << publicPath << " (the public key: --public-key when packaging)" << std::endl;
        }
        if (!packDir.empty()) {
            int count = PackFolder(packDir, packOut);
            std::cout << "packed " << count << " files into " << packOut << "\n";
        }
        if (!options.modulePath.empty()) {
            auto result = Publish(options);
            std::cout << "module " << result.moduleName << " (" << result.moduleFile << ") digest "
                      << result.moduleDigest << "\n";
            for (const auto& file : result.written) std::cout << "wrote " << file << "\n";
        }
    } catch (const std::exception& error) {
        // Errors go to standard error, so standard output carries only the results of finished
        // steps.
        std::cerr << "stagehand-publish: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
