// A scroll view as it is drawn: a list in a masked viewport with a scrollbar beside it. From data
// first: scrolled, the rows keep the viewport's clip, those wholly outside it are culled, and the
// bar's handle image sits where the value puts it; then the same scene rendered offscreen against
// its reference picture.
#include "platform/ui/UIFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/graphics/CanvasDrawing.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/Canvas.h"
#include "services/FreshDevice.h"
#include "support/ReferencePicture.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace UITest;
using namespace Engine::UI;
using Engine::Color;

// Builds one fixed scene for both tests: a panel holding a masked viewport with twelve stacked
// rows, and a bar beside it. SetUp wires view, viewport and bar together and runs one frame, so
// each test starts from a laid-out list. A test then sets the normalised position and runs another
// frame before reading anything, since clips, culling, the bar's value and the drawn picture are
// checked as that frame leaves them. The picture depends on every size and colour chosen here.
class ScrollViewDrawingTest : public UILoopTest {
protected:
    // Screen and offscreen renderer both take this size, so the canvas and the picture match.
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    ServicesTest::FreshDevice device;
    // Filled in by SetUp and only borrowed: the fixture never deletes them.
    UIRectangle* viewport = nullptr;
    ScrollView* view = nullptr;
    Scrollbar* bar = nullptr;
    std::vector<Image*> rows;

    void SetUp() override
    {
        device->SetScreenSize(Width, Height);
        UIRectangle* canvas = MakeRect("Canvas");
        canvas->Owner()->AttachComponent<Canvas>();
        Stretch(Paint(canvas, "background", {0.1f, 0.11f, 0.14f, 1}));

        // a 300 x 420 panel in the middle, its viewport leaving 24 units on the right for the bar
        UIRectangle* panel = Paint(canvas, "list", {0.22f, 0.23f, 0.28f, 1});
        panel->SetSizeDelta({300, 420});
        viewport = Paint(panel, "viewport", {0.16f, 0.17f, 0.2f, 1});
        viewport->SetAnchors({0, 0}, {1, 1});
        // Stretched anchors make these insets: 300 - 32 = 268 wide and 420 - 16 = 404 high. The
        // shift of -12 below turns the even 16 at each side into 4 on the left and 28 on the
        // right.
        viewport->SetSizeDelta({-32, -16});
        viewport->SetAnchoredPosition({-12, 0});
        viewport->Owner()->AttachComponent<RectMask>();

        UIRectangle* content = MakeRect("content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        // Hung from the top edge by a top pivot, the content grows downwards when the fitter sets
        // its height; its width stays the viewport's.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* group = content->Owner()->AttachComponent<VerticalLayoutGroup>();
        group->SetPadding({8, 8, 8, 8});
        group->SetSpacing(8);
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        const Color colours[] = {{0.85f, 0.4f, 0.3f, 1}, {0.3f, 0.6f, 0.85f, 1}, {0.4f, 0.75f, 0.4f, 1}};
        for (int i = 0; i < 12; ++i) {
            UIRectangle* row = Paint(content, "row " + std::to_string(i), colours[i % 3]);
            row->Owner()->AttachComponent<LayoutElement>()->SetPreferredSize(1, 60);
            rows.push_back(row->Owner()->FindComponent<Image>());
        }

        view = panel->Owner()->AttachComponent<ScrollView>();
        view->SetContent(content);
        view->SetViewport(viewport);
        view->SetHorizontal(false);

        UIRectangle* barRect = Paint(panel, "scrollbar", {0.3f, 0.31f, 0.36f, 1});
        // Pinned to the panel's right edge, the bar covers 8 to 24 units in from it, 4 short of
        // the viewport, and is 404 high like the viewport.
        barRect->SetAnchors({1, 0}, {1, 1});
        barRect->SetPivot({1, 0.5f});
        barRect->SetSizeDelta({16, -16});
        barRect->SetAnchoredPosition({-8, 0});
        UIRectangle* area = MakeRect("sliding area", barRect);
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        UIRectangle* handle = Paint(area, "handle", {0.9f, 0.9f, 0.85f, 1});
        // With no size of its own, the handle is exactly as large as the share of the sliding area
        // the bar gives it.
        handle->SetSizeDelta({0, 0});
        bar = barRect->Owner()->AttachComponent<Scrollbar>();
        // Value 0 is at the bottom, as it is for the view's vertical normalised position.
        bar->SetDirection(Scrollbar::Direction::BottomToTop);
        bar->SetSize(0.25f);
        bar->SetHandleRect(handle);
        view->SetVerticalScrollbar(bar);
        Frame();
    }
    // A UI object with a plain image of the colour.
    static UIRectangle* Paint(UIRectangle* parent, const std::string& name, Color colour)
    {
        UIRectangle* rect = MakeRect(name, parent);
        rect->Owner()->AttachComponent<Image>()->SetColor(colour);
        return rect;
    }
    static UIRectangle* Stretch(UIRectangle* rect)
    {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }
    // Corners 0 and 2 are taken as the lowest and highest, which holds while nothing in the scene
    // is rotated or flipped.
    static Engine::Rect WorldBox(const UIRectangle* rect)
    {
        const auto c = rect->WorldCorners();
        return Engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
};

TEST_F(ScrollViewDrawingTest, ScrolledRowsKeepTheViewportsClipAndThoseOutsideItAreCulled)
{
    // 12 rows of 60 at a pitch of 68 and padding 8: 824 high in a 404-high viewport
    view->SetVerticalNormalizedPosition(0.4f);
    Frame();
    const Engine::Rect clip = viewport->Owner()->FindComponent<RectMask>()->ClipRect();
    const Engine::Rect seen = WorldBox(viewport);
    int culled = 0, cut = 0;
    for (Image* row : rows) {
        const CanvasRenderer* renderer = row->GetCanvasRenderer();
        const Engine::Rect box = WorldBox(row->Rectangle());
        const std::string& name = row->Owner()->Name();
        // Stops the test here, because the clip comparisons below mean nothing for a row without
        // clipping.
        ASSERT_TRUE(renderer->HasRectClipping()) << name;
        EXPECT_EQ(renderer->ClipRect().Min(), clip.Min()) << name;
        EXPECT_EQ(renderer->ClipRect().Max(), clip.Max()) << name;
        // A row that only touches the viewport's edge counts as outside.
        const bool outside = box.YMax() <= seen.YMin() || box.YMin() >= seen.YMax();
        EXPECT_EQ(renderer->IsCulled(), outside) << name;
        culled += outside;
        cut += !outside && (box.YMax() > seen.YMax() || box.YMin() < seen.YMin());
    }
    EXPECT_GT(culled, 0);
    // Of the 824 - 404 = 420 hidden units, 0.4 leaves 168 below and 252 above, so the viewport
    // shows 252 to 656 from the content's top. Row 3 (212 to 272) and row 9 (620 to 680) are cut;
    // rows 0 to 2, 10 and 11 are culled.
    EXPECT_EQ(cut, 2) << "one row cut at each edge of the viewport";

    // the handle: a quarter of the bar, 0.4 of the remaining three quarters up from the bottom
    const Engine::Rect track = WorldBox(UIRectangle::Of(bar->HandleRect()->Parent()));
    const Engine::Rect handle = WorldBox(bar->HandleRect());
    EXPECT_NEAR(bar->Value(), 0.4f, 1e-5f);
    EXPECT_NEAR(handle.height, track.height * 0.25f, 1e-3f);
    // On the 404-high track the handle is 101 high and starts 0.4 × 303 = 121.2 above the bottom.
    EXPECT_NEAR(handle.YMin(), track.YMin() + 0.4f * 0.75f * track.height, 1e-3f);
    // The bar hangs from the panel, not the viewport, so the viewport's mask must not reach it.
    EXPECT_FALSE(bar->HandleRect()->Owner()->FindComponent<Image>()->GetCanvasRenderer()->IsCulled());
}

TEST_F(ScrollViewDrawingTest, TheScrolledListRendersOffscreenAsItsPicture)
{
    ::unsetenv("DISPLAY"); // offscreen needs none
    // Created before the frame runs, so that frame is the one counted and read back below.
    auto ui = UIFrameRenderer::CreateOffscreen(Width, Height);
    view->SetVerticalNormalizedPosition(0.4f);
    Frame();
    EXPECT_GT(ui->LastCanvasCounts().graphicsCulled, 0);
    EXPECT_TRUE(TestSupport::MatchesReference(ui->ReadFrame(),
                                              std::string(STAGEHAND_CONTROLS_REFERENCES) + "/scroll-view.png"));
}
