// The reference scene rendered offscreen (EGL without a display) against its committed picture.
#include "GraphicsFixture.h"
#include "ReferenceScene.h"

#include "platform/ui/graphics/CanvasDrawing.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "support/ReferencePicture.h"

#include <cstdlib>

using namespace GraphicsTest;

class PictureTest : public GraphicsLoopTest {};

TEST_F(PictureTest, TheReferenceSceneRendersOffscreenAsItsPicture)
{
    ::unsetenv("DISPLAY");                     // offscreen needs none
    canvasRect->Owner()->SetActiveSelf(false); // the scene brings canvases of its own
    ReferenceScene scene;
    scene.Build();
    auto ui = Engine::UI::UIFrameRenderer::CreateOffscreen(ReferenceScene::Width, ReferenceScene::Height);
    Frame();
    EXPECT_EQ(ui->LastCanvasCounts().graphicsCulled, 0);
    EXPECT_GT(ui->LastFrame().drawCalls, 0);
    EXPECT_TRUE(
        TestSupport::MatchesReference(ui->ReadFrame(), std::string(STAGEHAND_GRAPHICS_REFERENCES) + "/canvases.png"));
}
