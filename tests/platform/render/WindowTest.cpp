// The same frame in an SDL2 window under a virtual display (xvfb-run) and offscreen: what the
// display shows, read with xwd, matches the offscreen picture and the committed reference.
#include "RenderFixture.h"
#include "support/ReferencePicture.h"
#include "support/XwdCapture.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace RenderTest;

using TestSupport::CaptureScreen;

TEST(Window, TheWindowShowsTheSameFrameAsTheOffscreenRenderer)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the window test runs under xvfb-run (apt-get install xvfb)";

    TexturedQuadsScene scene;
    const RenderPass pass = scene.Pass();

    auto offscreen = GlesRenderer::CreateOffscreen(FrameWidth, FrameHeight);
    offscreen->BeginFrame();
    offscreen->Draw(pass);
    offscreen->EndFrame();
    const RgbaImage expected = offscreen->ReadFrame();

    auto window = GlesRenderer::CreateWindow("stagehand render test", FrameWidth, FrameHeight);
    ASSERT_NE(window->Window(), nullptr);
    RgbaImage shown;
    std::string error;
    // a window manager-less server maps the window at once; give it a few frames all the same
    for (int attempt = 0; attempt < 5; ++attempt) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        window->BeginFrame();
        window->Draw(pass);
        window->EndFrame();
        EXPECT_TRUE(TestSupport::ComparePictures(window->ReadFrame(), expected, 0).pixelsOff == 0)
            << "the window's frame before it is shown";
        window->Present();
        SDL_Delay(50);
        int left = 0, top = 0;
        SDL_GetWindowPosition(window->Window(), &left, &top);
        ASSERT_TRUE(CaptureScreen(left, top, FrameWidth, FrameHeight, shown, error)) << error;
        if (TestSupport::ComparePictures(shown, expected, 3).pixelsOff == 0) break;
    }
    TestSupport::PictureDifference difference = TestSupport::ComparePictures(shown, expected, 3);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_LE(difference.pixelsOff, 16) << "largest step " << difference.largestStep;
    EXPECT_TRUE(TestSupport::MatchesReference(shown, ReferencePath("textured_quads.png")));
}
