// The reference scene in an SDL2 window under a virtual display (xvfb-run): what the display
// shows matches the offscreen picture of the same frame and the committed reference.
#include "GraphicsFixture.h"
#include "ReferenceScene.h"

#include "platform/render/GlesRenderer.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "support/ReferencePicture.h"
#include "support/XwdCapture.h"

#include <SDL2/SDL.h>

#include <cstdlib>

using namespace GraphicsTest;

class WindowTest : public GraphicsLoopTest {};

TEST_F(WindowTest, TheWindowShowsTheReferenceSceneAsOffscreen)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the window test runs under xvfb-run (apt-get install xvfb)";

    canvasRect->Owner()->SetActiveSelf(false);
    ReferenceScene scene;
    scene.Build();
    auto window = Engine::UI::UIFrameRenderer::CreateWindow("stagehand graphics test", ReferenceScene::Width,
                                                            ReferenceScene::Height);
    ASSERT_NE(window->Renderer().Window(), nullptr);

    Engine::RgbaImage shown;
    std::string error;
    TestSupport::PictureDifference difference;
    // a server without a window manager maps the window at once; a few frames all the same
    for (int attempt = 0; attempt < 5; ++attempt) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        Frame(); // the player loop renders and presents at its render stage
        SDL_Delay(50);
        int left = 0, top = 0;
        SDL_GetWindowPosition(window->Renderer().Window(), &left, &top);
        ASSERT_TRUE(TestSupport::CaptureScreen(left, top, ReferenceScene::Width, ReferenceScene::Height, shown, error))
            << error;
        difference = TestSupport::ComparePictures(shown, window->ReadFrame(), 3);
        if (difference.pixelsOff == 0) break;
    }
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.pixelsOff, 0) << "the display against the window's own frame, largest step "
                                       << difference.largestStep;

    // the same scene offscreen
    auto offscreen = Engine::UI::UIFrameRenderer::CreateOffscreen(ReferenceScene::Width, ReferenceScene::Height);
    offscreen->RenderNow();
    const TestSupport::PictureDifference againstOffscreen = TestSupport::ComparePictures(shown, offscreen->ReadFrame(),
                                                                                         3);
    EXPECT_LE(againstOffscreen.pixelsOff, 16) << "largest step " << againstOffscreen.largestStep;
    EXPECT_TRUE(TestSupport::MatchesReference(shown, std::string(STAGEHAND_GRAPHICS_REFERENCES) + "/canvases.png"));
}
