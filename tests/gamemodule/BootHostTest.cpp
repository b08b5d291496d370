// What stagehand-boot tells whoever runs it, read from its piped output: the demo ends with one
// summary line (module version, source, time to the hand-over), a stopped boot says in English
// which file on which server failed and why, and a run leaves no temporary device folder behind.
#include "services/FreshDevice.h"
#include "support/TestHttpServer.h"

#include "Publisher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct HostRun {
    std::string output;
    int code = -1;
};

// Runs the command with TMPDIR in the folder, its output piped as a user's pipe would take it.
HostRun RunIn(const std::string& tmp, const std::string& command)
{
    HostRun run;
    FILE* pipe = ::popen(("TMPDIR=" + tmp + " " + command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(BootHost, TheDemoEndsWithItsSummaryAndLeavesNothingBehind)
{
    ServicesTest::TemporaryFolder tmp;
    HostRun run = RunIn(tmp.Path(), STAGEHAND_BOOT_PATH);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("bytes (100%), verified and saved\n"), std::string::npos) << run.output;
    const std::string summary = "[Host] handed over: game module version 2, source: download, ";
    const size_t at = run.output.find(summary);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\n', at), run.output.size() - 1) << "the summary is the last line";
    EXPECT_NE(run.output.find(" s after the start", at), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

TEST(BootHost, AStoppedBootSaysWhatFailedAndLeavesNoDeviceFolder)
{
    ServicesTest::TemporaryFolder tmp;
    const std::string server = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    PublishOptions package;
    package.modulePath = QUILL_MODULE_PATH;
    package.version = "1.0.1";
    package.moduleVersion = 1;
    package.packageOut = tmp.Path() + "/package";
    package.updateServer = server;
    Publish(package);

    HostRun run = RunIn(tmp.Path(), std::string(STAGEHAND_BOOT_PATH) + " --package " + package.packageOut +
                                        " --exit-after-handover");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("[Host] the boot stopped with the message: 无法加载资源配置文件，请确认能够访问网络\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[Host] what failed: res_path.txt could not be fetched from " + server +
                              "/ABResources/Android_All/res_path.txt: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Couldn't connect to server\n"), std::string::npos) << "the error itself";
    fs::remove_all(package.packageOut);
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the temporary device folder is gone";
}
