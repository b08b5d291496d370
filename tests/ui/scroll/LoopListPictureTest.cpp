// A recycling grid list as it is drawn: three cells a row in a viewport with a rectangular mask,
// wired from its children's names. From data first: every cell shown keeps the viewport's clip,
// the parked ones are culled, and while it scrolls each frame costs the same draw calls and
// vertices; then the scrolled list rendered offscreen against its reference picture.
#include "platform/ui/UIFixture.h"

#include "platform/render/FrameStatistics.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/rect/Canvas.h"
#include "services/FreshDevice.h"
#include "support/ReferencePicture.h"
#include "ui/scroll/CVerticalLoopScrollRect.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace UITest;
using namespace Engine::UI;
using Engine::Color;
using ZK_UIFramework::UI::CVerticalLoopScrollRect;

class LoopListPictureTest : public UILoopTest {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;
    // cells 90 high with 6 between rows: a pitch of 96, four pitches in the viewport
    static constexpr float Pitch = 96.0f;

    ServicesTest::FreshDevice device;
    UIRectangle* viewport = nullptr;
    UIRectangle* content = nullptr;
    CVerticalLoopScrollRect* list = nullptr;
    std::unique_ptr<UIFrameRenderer> ui;

    void SetUp() override
    {
        ::unsetenv("DISPLAY"); // offscreen needs none
        device->SetScreenSize(Width, Height);
        UIRectangle* canvas = MakeRect("Canvas");
        canvas->Owner()->AttachComponent<Canvas>();
        UIRectangle* background = Paint(canvas, "background", {0.1f, 0.11f, 0.14f, 1});
        background->SetAnchors({0, 0}, {1, 1});
        background->SetSizeDelta({0, 0});

        // a 300 x 400 panel; its viewport inset by 8 all round: 284 x 384
        UIRectangle* panel = Paint(canvas, "list", {0.22f, 0.23f, 0.28f, 1});
        panel->SetSizeDelta({300, 400});
        panel->Owner()->SetActiveSelf(false);
        viewport = Paint(panel, "ViewPort", {0.16f, 0.17f, 0.2f, 1});
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->SetSizeDelta({-16, -16});
        viewport->Owner()->AttachComponent<RectMask>();
        content = MakeRect("Content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* grid = content->Owner()->AttachComponent<GridLayoutGroup>();
        grid->SetCellSize({90, 90});
        grid->SetSpacing({7, 6});
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        Paint(panel, "Template_Cell", {1, 1, 1, 1});

        list = panel->Owner()->AttachComponent<CVerticalLoopScrollRect>();
        panel->Owner()->SetActiveSelf(true);
        list->totalCount = 1000;
        // a colour per column and a shade per row, so that a misplaced cell shows
        list->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable(
            [](Engine::SceneObject* cell, int index) {
                const Color hues[] = {{0.85f, 0.4f, 0.3f, 1}, {0.3f, 0.6f, 0.85f, 1}, {0.4f, 0.75f, 0.4f, 1}};
                const float shade = 0.55f + 0.15f * static_cast<float>(index / 3 % 4);
                const Color hue = hues[index % 3];
                cell->FindComponent<Image>()->SetColor({hue.r * shade, hue.g * shade, hue.b * shade, 1});
            });
        Frame();
        ui = UIFrameRenderer::CreateOffscreen(Width, Height);
        list->RefillCells();
        Frame();
    }
    void TearDown() override { ui.reset(); }

    static UIRectangle* Paint(UIRectangle* parent, const std::string& name, Color colour)
    {
        UIRectangle* rect = MakeRect(name, parent);
        rect->Owner()->AttachComponent<Image>()->SetColor(colour);
        return rect;
    }
    // Scrolls the list to a distance from its top (the estimate's own normalised position would
    // do as well; a distance is easier to read).
    void ScrollBy(float distance)
    {
        list->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{0, distance});
        Frame();
    }
};

TEST_F(LoopListPictureTest, WhileTheGridScrollsEveryFrameCostsTheSameAndTheParkedCellsAreCulled)
{
    ScrollBy(30.0f); // a phase of 30 in the pitch: five rows cut by the viewport, none in a gap
    const Engine::FrameStatistics first = ui->LastFrame();
    EXPECT_GT(first.drawCalls, 0);
    // steps of half a pitch keep the phase at 30 or 78: always five rows of three in view
    for (int frame = 0; frame < 60; ++frame) {
        ScrollBy(Pitch / 2);
        const Engine::FrameStatistics now = ui->LastFrame();
        EXPECT_EQ(now.drawCalls, first.drawCalls) << "frame " << frame;
        EXPECT_EQ(now.verticesSubmitted, first.verticesSubmitted) << "frame " << frame;
    }
    EXPECT_GE(list->itemTypeStart, 3 * 28) << "scrolled well down";

    const Engine::Rect clip = viewport->Owner()->FindComponent<RectMask>()->ClipRect();
    for (const auto& cell : content->Owner()->Children()) {
        const CanvasRenderer* renderer = cell->FindComponent<Image>()->GetCanvasRenderer();
        ASSERT_TRUE(renderer->HasRectClipping()) << cell->Name();
        EXPECT_EQ(renderer->ClipRect().Min(), clip.Min()) << cell->Name();
        EXPECT_EQ(renderer->ClipRect().Max(), clip.Max()) << cell->Name();
    }
    list->RefillCells(); // back to the top: four rows fill the view, the rest is parked
    Frame();
    ASSERT_GT(list->RootCache()->ChildCount(), 0);
    for (const auto& parked : list->RootCache()->Children())
        EXPECT_TRUE(parked->FindComponent<Image>()->GetCanvasRenderer()->IsCulled()) << parked->Name();
}

TEST_F(LoopListPictureTest, TheScrolledGridRendersAsItsPicture)
{
    ScrollBy(1000.0f);
    ScrollBy(234.0f);
    EXPECT_TRUE(
        TestSupport::MatchesReference(ui->ReadFrame(), std::string(STAGEHAND_SCROLL_REFERENCES) + "/loop-grid.png"));
}
