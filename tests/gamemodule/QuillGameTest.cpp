// The sample game as the boot host shows it after the hand-over, offscreen: the demo without a
// display writes and lists the screenshots of its tour (lobby, scrolled list, a room's modal
// window), and a replayed script that drags the lobby's list and clicks a link gives the same
// picture on every run. The pictures are compared with references (looked at before they were
// committed); what the game did is read from its log lines first.
#include "HostProcess.h"
#include "services/FreshDevice.h"

#include "platform/render/PngCodec.h"
#include "support/ReferencePicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Reference(const std::string& name) { return std::string(STAGEHAND_QUILL_REFERENCES) + "/" + name; }

// The boot host with the arguments, its temporary folders in the test's folder and no display.
HostProcess::Finished Boot(const std::string& tmp, const std::string& arguments)
{
    return HostProcess::Run("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + tmp + " timeout 120 " + STAGEHAND_BOOT_PATH +
                            " " + arguments);
}

} // namespace

TEST(QuillGame, TheDemoWithoutADisplayWritesAndListsTheScreenshotsOfItsTour)
{
    ServicesTest::TemporaryFolder tmp;
    const std::string shots = tmp.Path() + "/shots";
    const HostProcess::Finished run = HostProcess::Run(
        "cd " + std::string(STAGEHAND_SOURCE_DIR) + " && env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + tmp.Path() +
        " STAGEHAND_DEMO_BUILD=" + STAGEHAND_BUILD_DIR + " STAGEHAND_DEMO_SHOTS=" + shots + " scripts/demo");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("[Host] handed over: game module version 2, source: download, "), std::string::npos);
    EXPECT_NE(run.output.find("Quill: 欢迎来到 Quill"), std::string::npos) << "the game built its screens";
    const std::string listed = "[Demo] no display: screenshots of the sample game in " + shots + ":\n  " + shots +
                               "/lobby.png\n  " + shots + "/scrolled.png\n  " + shots + "/room-window.png\n";
    ASSERT_NE(run.output.find(listed), std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - listed.size()), listed) << "the list ends the output";

    struct Shot {
        const char* file;
        const char* reference;
    } tour[] = {{"lobby.png", "lobby.png"}, {"scrolled.png", "scrolled.png"}, {"room-window.png", "room_window.png"}};
    for (const Shot& shot : tour) {
        const Engine::RgbaImage picture = Engine::Png::ReadFile(shots + "/" + shot.file);
        EXPECT_EQ(picture.width, 360) << shot.file << ": a third of the phone's 1080 x 2400";
        EXPECT_EQ(picture.height, 800) << shot.file;
        EXPECT_TRUE(TestSupport::MatchesReference(picture, Reference(shot.reference))) << shot.file;
    }
    fs::remove_all(shots);
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the demo's temporary folders are gone";
}

TEST(QuillGame, AReplayedDragOfTheListAndAClickOnALinkGiveTheSamePicturesEveryRun)
{
    ServicesTest::TemporaryFolder tmp;
    const std::string script = std::string(STAGEHAND_QUILL_SCRIPTS) + "/drag_and_link.txt";
    // frame 60: the list dragged and settled; frame 100: the texts' screen after the link's click
    const char* const shots[] = {"dragged", "linked"};
    Engine::RgbaImage first[2];
    for (int run = 0; run < 2; ++run) {
        auto picture = [&](int shot) { return tmp.Path() + "/" + shots[shot] + std::to_string(run) + ".png"; };
        const HostProcess::Finished boot = Boot(
            tmp.Path(), "--script " + script + " --frames 100 --shot 60:" + picture(0) + " --screenshot " + picture(1));
        ASSERT_EQ(boot.code, 0) << boot.output;
        EXPECT_NE(boot.output.find("Quill: 链接「玩家论坛」→ https://quill.example/forum\n"), std::string::npos)
            << "the link's click reached the game\n"
            << boot.output;
        EXPECT_NE(boot.output.find("[Host] wrote frame 60 to " + picture(0) + "\n"), std::string::npos);
        EXPECT_NE(boot.output.find("[Host] wrote frame 100 to " + picture(1) + "\n"), std::string::npos);
        for (int shot = 0; shot < 2; ++shot) {
            const Engine::RgbaImage frame = Engine::Png::ReadFile(picture(shot));
            if (run == 0) {
                first[shot] = frame;
                EXPECT_TRUE(TestSupport::MatchesReference(frame, Reference(std::string(shots[shot]) + ".png")));
            } else {
                const TestSupport::PictureDifference difference = TestSupport::ComparePictures(frame, first[shot], 0);
                EXPECT_TRUE(difference.sameSize) << shots[shot];
                EXPECT_EQ(difference.pixelsOff, 0) << shots[shot] << ": largest step " << difference.largestStep;
            }
            fs::remove(picture(shot));
        }
    }
}

TEST(QuillGame, AWindowWithoutADisplayEndsTheRunWithItsReason)
{
    // SDL would fall back to a video driver whose windows nobody sees, and the run would go on
    ServicesTest::TemporaryFolder tmp;
    const HostProcess::Finished boot = Boot(tmp.Path(), "--window");
    EXPECT_EQ(boot.code, 1) << boot.output;
    EXPECT_NE(boot.output.find("[Host] cannot open a window: no display"), std::string::npos) << boot.output;
    EXPECT_NE(boot.output.find("[Host] handed over: "), std::string::npos) << "the boot itself went through";
}
