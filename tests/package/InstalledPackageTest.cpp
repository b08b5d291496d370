// The package for game-module authors, used as an author would: this build is installed into a
// temporary prefix, the sample module is configured and built on its own against it (a CMake
// run of its own that sees nothing of this tree), published with stagehand-publish and booted
// with stagehand-boot against a loopback update server.
#include "services/FreshDevice.h"
#include "support/TestHttpServer.h"

#include "platform/modules/FrameworkFingerprint.h"
#include "platform/modules/ModuleManifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path)
{
    auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Runs a command with its output in the log file; the exit code, or -1 when it did not exit.
int RunLogged(const std::string& command, const fs::path& log)
{
    int status = std::system((command + " > " + Quote(log.string()) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One step of the author's work: success, or the command and what it printed.
testing::AssertionResult Step(const std::string& command, const fs::path& log)
{
    int code = RunLogged(command, log);
    if (code == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << command << "\nexit code " << code << ":\n" << ReadText(log);
}

} // namespace

TEST(InstalledPackage, AModuleBuiltOnItsOwnAgainstTheInstalledPackageCarriesItsFingerprintAndBoots)
{
    ServicesTest::TemporaryFolder scratch;
    const fs::path root = scratch.Path();
    const fs::path prefix = root / "prefix";
    const fs::path build = root / "quill";
    const std::string cmake = Quote(STAGEHAND_CMAKE_COMMAND);

    ASSERT_TRUE(Step(cmake + " --install " + Quote(STAGEHAND_BUILD_DIR) + " --prefix " + Quote(prefix.string()),
                     root / "install.log"));
    // the same compiler and build type as the framework, whose instrumentation the package hands on
    ASSERT_TRUE(Step(cmake + " -S " + Quote(QUILL_SOURCE_DIR) + " -B " + Quote(build.string()) + " -G " +
                         Quote(STAGEHAND_GENERATOR) + " -DCMAKE_MAKE_PROGRAM=" + Quote(STAGEHAND_MAKE_PROGRAM) +
                         " -DCMAKE_CXX_COMPILER=" + Quote(STAGEHAND_CXX_COMPILER) + " -DCMAKE_BUILD_TYPE=" +
                         Quote(STAGEHAND_BUILD_TYPE) + " -DCMAKE_PREFIX_PATH=" + Quote(prefix.string()),
                     root / "configure.log"));
    ASSERT_TRUE(Step(cmake + " --build " + Quote(build.string()), root / "build.log"));

    const fs::path module = build / "quill.so";
    auto manifest = Engine::ReadModuleManifest(ReadBytes(module));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->name, "Quill");
    EXPECT_EQ(manifest->fingerprint, Engine::FrameworkFingerprint()) << "the installed build's fingerprint";

    TestHttpServer http;
    const std::string publish = Quote(STAGEHAND_PUBLISH_PATH) + " --module " + Quote(module.string());
    ASSERT_TRUE(Step(publish + " --version 1.0.2 --module-version 2 --server-out " + Quote((root / "server").string()),
                     root / "publish.log"));
    std::string moduleOnServer;
    for (const auto& entry : fs::recursive_directory_iterator(root / "server")) {
        if (!entry.is_regular_file()) continue;
        const std::string path = "/" + fs::relative(entry.path(), root / "server").generic_string();
        http.Bytes(path, ReadBytes(entry.path()));
        if (entry.path().filename().string().rfind("quill_MD5", 0) == 0) moduleOnServer = path;
    }
    ASSERT_FALSE(moduleOnServer.empty());
    std::string server = http.Url("");
    server.pop_back(); // the update server is named without its trailing '/'
    ASSERT_TRUE(Step(publish + " --version 1.0.1 --module-version 1 --package-out " +
                         Quote((root / "package").string()) + " --update-server " + Quote(server) +
                         " --config openlog=none",
                     root / "package.log"));

    const fs::path bootLog = root / "boot.log";
    EXPECT_TRUE(Step(Quote(STAGEHAND_BOOT_PATH) + " --package " + Quote((root / "package").string()) + " --device " +
                         Quote((root / "device").string()) + " --exit-after-handover --timeout 60",
                     bootLog));
    const std::string log = ReadText(bootLog);
    EXPECT_EQ(http.Hits(moduleOnServer), 1) << "the newer module came from the update server";
    EXPECT_NE(log.find("Quill: the game has started"), std::string::npos) << log;
}
