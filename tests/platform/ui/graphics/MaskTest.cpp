// Rectangular masks and the order of the canvases' graphics, from data: the clip of nested masks
// is their intersection, graphics wholly outside are culled, pointer hits outside the clip miss,
// a moving mask clips anew without new meshes, and graphics come in hierarchy order within
// drawing groups sorted by canvas sort order.
#include "GraphicsFixture.h"

#include "platform/ui/graphics/CanvasGraphics.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"

using namespace GraphicsTest;
using Engine::UI::CanvasGraphics;
using Engine::UI::Image;
using Engine::UI::RectMask;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    ExpectNear(actual.Min(), expected.Min(), what + " min");
    ExpectNear(actual.Max(), expected.Max(), what + " max");
}

} // namespace

class MaskTest : public GraphicsLoopTest {
protected:
    // A mask of the size at a position (its centre, in the parent's space).
    RectMask* MakeMask(const std::string& name, Vector2 position, Vector2 size, UIRectangle* parent = nullptr)
    {
        auto* mask = Make<RectMask>(name, size, parent);
        mask->Rectangle()->SetAnchoredPosition(position);
        return mask;
    }
    Image* MakeImage(const std::string& name, Vector2 position, Vector2 size, UIRectangle* parent = nullptr)
    {
        auto* image = Make<Image>(name, size, parent);
        image->Rectangle()->SetAnchoredPosition(position);
        return image;
    }
};

TEST_F(MaskTest, NestedMasksClipToTheirIntersectionAndCullWhatLiesWhollyOutside)
{
    // the canvas's space has its origin at the screen's centre
    RectMask* outer = MakeMask("outer", {0, 0}, {200, 200});                              // -100..100 square
    RectMask* inner = MakeMask("inner", {80, 0}, {100, 100}, outer->Rectangle());         // x 30..130, y -50..50
    Image* straddling = MakeImage("straddling", {0, 0}, {40, 40}, inner->Rectangle());    // x 60..100
    Image* beyondOuter = MakeImage("beyondOuter", {40, 0}, {20, 20}, inner->Rectangle()); // x 110..130: in inner only
    Image* underOuter = MakeImage("underOuter", {0, 0}, {20, 20}, outer->Rectangle());
    Image* unmasked = MakeImage("unmasked", {150, 250}, {20, 20});
    Frame();

    const Rect intersection = Rect::MinMaxRect(30, -50, 100, 50);
    ExpectRect(inner->ClipRect(), intersection, "the inner mask's clip");
    ExpectRect(outer->ClipRect(), Rect::MinMaxRect(-100, -100, 100, 100), "the outer mask's clip");
    struct Case {
        Image* image;
        bool clipped, culled;
        Rect clip;
    } cases[] = {
        {straddling, true, false, intersection},
        {beyondOuter, true, true, intersection},
        {underOuter, true, false, Rect::MinMaxRect(-100, -100, 100, 100)},
        {unmasked, false, false, {}},
    };
    for (const Case& c : cases) {
        CanvasRenderer* renderer = c.image->GetCanvasRenderer();
        const std::string& name = c.image->Owner()->Name();
        EXPECT_EQ(renderer->HasRectClipping(), c.clipped) << name;
        EXPECT_EQ(renderer->IsCulled(), c.culled) << name;
        if (c.clipped) ExpectRect(renderer->ClipRect(), c.clip, name);
    }
    EXPECT_EQ(RectMask::Of(beyondOuter->Owner()), inner);
    EXPECT_EQ(RectMask::Of(unmasked->Owner()), nullptr);

    // without the outer mask only the inner one clips
    outer->SetEnabled(false);
    Frame();
    EXPECT_FALSE(beyondOuter->GetCanvasRenderer()->IsCulled());
    ExpectRect(beyondOuter->GetCanvasRenderer()->ClipRect(), Rect::MinMaxRect(30, -50, 130, 50), "inner alone");
    EXPECT_FALSE(underOuter->GetCanvasRenderer()->HasRectClipping());
}

TEST_F(MaskTest, AScrollingMaskClipsAnewWithoutNewMeshesAndPointerHitsOutsideItMiss)
{
    RectMask* viewport = MakeMask("viewport", {0, 0}, {100, 100});
    UIRectangle* content = MakeRect("content", viewport->Rectangle());
    Image* cell = MakeImage("cell", {0, 0}, {40, 40}, content);
    Frame();
    const uint64_t revision = cell->GetCanvasRenderer()->MeshRevision();
    ASSERT_FALSE(cell->GetCanvasRenderer()->IsCulled());

    // the screen's centre (180, 320) is the canvas origin; the cell spans x 160..200
    EXPECT_TRUE(cell->IsHitBy({170, 320}, nullptr));
    content->SetAnchoredPosition({40, 0}); // the cell now spans 200..240, the mask ends at 230
    Frame();
    EXPECT_TRUE(cell->IsHitBy({225, 320}, nullptr)) << "inside the cell and the clip";
    EXPECT_FALSE(cell->IsHitBy({235, 320}, nullptr)) << "inside the cell, outside the clip";
    EXPECT_FALSE(cell->IsHitBy({170, 320}, nullptr)) << "outside the cell";

    content->SetAnchoredPosition({500, 0}); // parked far outside the view
    Frame();
    EXPECT_TRUE(cell->GetCanvasRenderer()->IsCulled());
    EXPECT_EQ(cell->GetCanvasRenderer()->MeshRevision(), revision) << "scrolling never makes a new mesh";

    viewport->Rectangle()->SetSizeDelta({1200, 100}); // a wider mask reaches it
    Frame();
    EXPECT_FALSE(cell->GetCanvasRenderer()->IsCulled());
}

TEST_F(MaskTest, GraphicsComeInHierarchyOrderWithinCanvasesSortedByTheirOrder)
{
    Image* back = MakeImage("back", {0, 0}, {10, 10});
    UIRectangle* panel = MakeRect("panel", canvasRect);
    Image* panelChild = MakeImage("panelChild", {0, 0}, {10, 10}, panel);
    auto* popup = Make<Image>("popup", {50, 50});
    auto* popupCanvas = popup->Owner()->AttachComponent<Canvas>();
    popupCanvas->SetSortOverride(true);
    popupCanvas->SetSortOrder(10);
    Image* popupChild = MakeImage("popupChild", {0, 0}, {10, 10}, popup->Rectangle());
    auto* panelImage = panel->Owner()->AttachComponent<Image>(); // the parent draws before its child
    Image* front = MakeImage("front", {0, 0}, {10, 10});

    UIRectangle* otherRoot = MakeRect("OtherCanvas");
    auto* otherCanvas = otherRoot->Owner()->AttachComponent<Canvas>();
    otherCanvas->SetSortOrder(5);
    Image* between = MakeImage("between", {0, 0}, {10, 10}, otherRoot);
    Frame();

    std::vector<std::vector<std::string>> groups;
    for (const CanvasGraphics::Group& group : CanvasGraphics::Groups()) {
        groups.emplace_back();
        for (const auto& drawn : group.graphics) groups.back().push_back(drawn.graphic->Owner()->Name());
    }
    EXPECT_EQ(groups, (std::vector<std::vector<std::string>>{
                          {"back", "panel", "panelChild", "front"}, {"between"}, {"popup", "popupChild"}}));
    EXPECT_EQ(CanvasGraphics::GraphicsOf(canvas), (std::vector<Graphic*>{back, panelImage, panelChild, front}));
    EXPECT_EQ(CanvasGraphics::GraphicsOf(popupCanvas), (std::vector<Graphic*>{popup, popupChild}));
    EXPECT_EQ(front->Depth(), 3);
    EXPECT_EQ(between->Depth(), 0);

    // a sibling moved to the front, an inactive branch and a disabled graphic
    front->Owner()->SetSiblingIndex(0);
    panel->Owner()->SetActiveSelf(false);
    back->SetEnabled(false);
    Frame();
    EXPECT_EQ(CanvasGraphics::GraphicsOf(canvas), (std::vector<Graphic*>{front}));
    EXPECT_EQ(back->Depth(), -1);
    EXPECT_EQ(panelChild->Depth(), -1);
}
