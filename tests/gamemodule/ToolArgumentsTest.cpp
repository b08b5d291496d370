// The command lines of stagehand-publish and stagehand-boot: help, bad arguments (exit code 2),
// and a module the publisher must refuse (exit code 1, nothing written).
#include "services/FreshDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
// std::system gives a wait status, not an exit code, so it has to be unpacked. Anything but a
// normal exit becomes -1, which no test expects, so a crash cannot pass for a refusal. Standard
// output is redirected first and standard error then follows it, which silences both.
int ExitCodeOf(const std::string& command)
{
    int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(ToolArguments, HelpAndBadArgumentsGiveTheirExitCodes)
{
    const std::string publish = STAGEHAND_PUBLISH_PATH;
    const std::string boot = STAGEHAND_BOOT_PATH;
    // Code 2 means the command line itself is rejected, and 1 that a well-formed command could not
    // be carried out. The /nonexistent.so case is complete and gets 1, while the cases naming
    // module m get 2 for another argument, so arguments are judged before the module is read. In
    // the two server cases the shell's printf turns \n and \r into a real line feed and carriage
    // return inside the address.
    struct Case {
        std::string command;
        int code;
    } cases[] = {
        {publish + " --help", 0},
        {publish, 2},
        {publish + " --module", 2},
        {publish + " --module m --module-version two", 2},
        {publish + " --module m --platform Nowhere", 2},
        {publish + " --module m --config novalue", 2},
        {publish + " --pack somewhere", 2},
        {publish + " --frobnicate", 2},
        {publish + " --module /nonexistent.so --version 1.0.1 --module-version 1 --server-out /tmp/x", 1},
        {publish + " --module m --version 1 --module-version 1 --server-out /tmp/x", 2},
        {publish + " --module m --version 1..2 --module-version 1 --server-out /tmp/x", 2},
        {publish + " --module m --version 1.0.2 --module-version 1.5 --server-out /tmp/x", 2},
        {publish + " --module m --version 1.0.2 --module-version 0x2 --server-out /tmp/x", 2},
        {publish + " --module m --version 1.0.2 --module-version 1 --package-out /tmp/x --update-server \"$(printf "
                   "'http://a\\nb')\"",
         2},
        {publish + " --module m --version 1.0.2 --module-version 1 --package-out /tmp/x --backup-server \"$(printf "
                   "'http://a\\rb')\"",
         2},
        {boot + " --help", 0},
        {boot + " --timeout soon", 2},
        {boot + " --timeout 0x10", 2},
        {boot + " --timeout inf", 2},
        {boot + " --platform Nowhere", 2},
        {boot + " --frobnicate", 2},
        {boot + " --package /nonexistent", 2},
        {boot + " --frames 0", 2},
        {boot + " --frames 1.5", 2},
        {boot + " --frames 0x10", 2},
        {boot + " --shrink 11", 2},
        {boot + " --screenshot /tmp/x.png", 2},
        {boot + " --frames 5 --screenshot /nonexistent/x.png", 2},
        {boot + " --frames 5 --shot 6:/tmp/x.png", 2},
        {boot + " --frames 5 --shot five:/tmp/x.png", 2},
        {boot + " --frames 5 --shot /tmp/x.png", 2},
        {boot + " --shot 1:/tmp/x.png", 2},
        {boot + " --script /nonexistent.txt --frames 5", 2},
        {boot + " --script /etc/passwd --frames 5", 2}, // no input actions in it
        {boot + " --script /dev/null", 2},
        {boot + " --window --exit-after-handover", 2},
    };
    // EXPECT and not ASSERT, so one wrong code does not hide the cases after it; the message is
    // the whole command, ready to run by hand.
    for (const auto& c : cases) EXPECT_EQ(ExitCodeOf(c.command), c.code) << c.command;
}

TEST(ToolArguments, ThePublisherMakesKeyPairsWithoutOverwritingAndRefusesKeysOfTheWrongKind)
{
    ServicesTest::TemporaryFolder scratch;
    const std::string publish = std::string(STAGEHAND_PUBLISH_PATH);
    const std::string keys = scratch.Path() + "/keys/update";
    // A real module with valid versions, so in the refused cases below only the key options can be
    // at fault.
    const std::string module = std::string(" --module ") + QUILL_MODULE_PATH + " --version 1.0.1 --module-version 1";
    // Nothing has made the "keys" folder yet, so success also shows that the publisher creates it.
    EXPECT_EQ(ExitCodeOf(publish + " --make-key-pair " + keys), 0);
    // The mask keeps all the permission bits, so the equality demands exactly 0600: read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(fs::status(keys + ".key").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const auto before = fs::last_write_time(keys + ".key");
    EXPECT_EQ(ExitCodeOf(publish + " --make-key-pair " + keys), 1) << "an existing key is never overwritten";
    // The exit code alone would not show that the file was left alone; an unchanged write time
    // does.
    EXPECT_EQ(fs::last_write_time(keys + ".key"), before);

    const std::string out = scratch.Path() + "/out";
    // Each case pairs an output with a key option that does not fit it. The refusals give 1 and
    // not 2, as the options themselves are well formed.
    struct Case {
        std::string arguments;
    } refused[] = {
        {module + " --server-out " + out + " --sign-key " + keys + ".pub"},    // a public key cannot sign
        {module + " --package-out " + out + " --public-key " + keys + ".key"}, // a private key stays out of packages
        {module + " --package-out " + out + " --sign-key " + keys + ".key"},   // nothing to sign
        {module + " --server-out " + out + " --public-key " + keys + ".pub"},  // no package to carry it
    };
    for (const auto& c : refused) {
        EXPECT_EQ(ExitCodeOf(publish + c.arguments), 1) << c.arguments;
        // All cases share one output folder, so it is checked after each of them: the first case
        // that writes anything is the one reported.
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

TEST(ToolArguments, ThePublisherRefusesBytesThatAreNoGameModuleAndWritesNothing)
{
    ServicesTest::TemporaryFolder scratch; // removed when the test ends, however it ends
    const fs::path dir = scratch.Path();
    // The publisher's own executable is passed as the module. It exists and can be read, so the
    // refusal has to come from its content, unlike the missing file in the table of bad arguments.
    const std::string command = std::string(STAGEHAND_PUBLISH_PATH) + " --module " + STAGEHAND_PUBLISH_PATH +
                                " --version 1.0.1 --module-version 1 --server-out " + (dir / "server").string();
    EXPECT_EQ(ExitCodeOf(command), 1);
    // Not even the output folder may appear, so the module has to be judged before anything is
    // created.
    EXPECT_FALSE(fs::exists(dir / "server"));
}
