// The sample game in the boot host's window under a virtual display (xvfb-run): the window opens
// at the phone's screen shrunk to fit the display, and what the display shows of it, read with
// xwd, matches the offscreen render of the same frame of the same replayed input. Without a
// display the test reports itself skipped.
#include "HostProcess.h"
#include "services/FreshDevice.h"

#include "platform/render/PngCodec.h"
#include "support/ReferencePicture.h"
#include "support/XwdCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(QuillWindow, TheWindowShowsTheSameFrameAsTheOffscreenRender)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the window test runs under xvfb-run (apt-get install xvfb)";
    ServicesTest::TemporaryFolder tmp;
    const std::string script = std::string(STAGEHAND_QUILL_SCRIPTS) + "/drag_and_link.txt";
    const std::string offscreen = tmp.Path() + "/offscreen.png";

    const HostProcess::Finished rendered = HostProcess::Run("env -u DISPLAY " + std::string(STAGEHAND_BOOT_PATH) +
                                                            " --shrink 3 --script " + script +
                                                            " --frames 100 --screenshot " + offscreen);
    ASSERT_EQ(rendered.code, 0) << rendered.output;
    const Engine::RgbaImage expected = Engine::Png::ReadFile(offscreen);

    // the display is 1280 x 1024: the phone's 1080 x 2400 fits in at a third
    // SDL unloads the window's GL driver as the program ends, and what the driver still held then
    // looks lost to LeakSanitizer (from an "unknown module"); the offscreen run above checks the
    // host's own memory, so leak checking is off for this one run
    HostProcess::Background window({"/usr/bin/env", "LSAN_OPTIONS=detect_leaks=0", STAGEHAND_BOOT_PATH, "--window",
                                    "--script", script, "--frames", "100"});
    ASSERT_TRUE(window.ReadUntil("[Host] window ")) << window.Output();
    int width = 0, height = 0, left = -1, top = -1;
    const std::string line = window.Output().substr(window.Output().rfind("[Host] window "));
    ASSERT_EQ(std::sscanf(line.c_str(), "[Host] window %d x %d at %d,%d", &width, &height, &left, &top), 4) << line;
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 800);
    ASSERT_TRUE(window.ReadUntil("[Host] frame 100 stays shown")) << window.Output();

    // the window holds its last frame; give the server a moment to show it
    Engine::RgbaImage shown;
    std::string error;
    for (int attempt = 0; attempt < 10; ++attempt) {
        ASSERT_TRUE(TestSupport::CaptureScreen(left, top, width, height, shown, error)) << error;
        if (TestSupport::ComparePictures(shown, expected, 3).pixelsOff <= 16) break;
        ::usleep(100 * 1000);
    }
    const TestSupport::PictureDifference difference = TestSupport::ComparePictures(shown, expected, 3);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_LE(difference.pixelsOff, 16) << "largest step " << difference.largestStep;
    if (difference.pixelsOff > 16) Engine::Png::WriteFile(shown, "quill_window.actual.png");

    window.Terminate(); // SDL hands SIGTERM to the program as a close of the window
    EXPECT_EQ(window.Wait(), 0) << window.Output();
}
