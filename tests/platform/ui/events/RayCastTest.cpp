// What a pointer hits and who gets the event: the graphic drawn last under the point, unless it
// is no ray-cast target, is disabled, is turned away, lies outside its clip, or draws in a lower
// canvas order; a canvas through a camera; the nearest object upwards with a receiver, and every
// receiver there in component order.
#include "EventsFixture.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/RectMask.h"

#include <functional>

using namespace EventsTest;
using Engine::Quaternion;
using Engine::UI::RaycastHit;
using Engine::UI::RectMask;

class RayCastTest : public EventsLoopTest {
protected:
    struct Pair {
        UIRectangle* back;
        UIRectangle* front;
    };
    // Two graphics over the same 200 x 200 area, the front one drawn after the back one.
    Pair MakePair()
    {
        UIRectangle* back = Place("back", Rect(50, 50, 200, 200));
        UIRectangle* front = Place("front", Rect(50, 50, 200, 200));
        return {back, front};
    }
    static std::string NameOf(const RaycastHit& hit) { return hit.IsValid() ? hit.object->Name() : "nothing"; }
    // Puts a rectangular mask over the area around the rectangle (between it and its parent);
    // returns the mask's rectangle.
    UIRectangle* Mask(UIRectangle* rect, Rect area)
    {
        UIRectangle* mask = MakeRect("mask", rect->Parent() ? UIRectangle::Of(rect->Parent()) : canvasRect);
        mask->SetAnchors({0, 0}, {0, 0});
        mask->SetPivot({0, 0});
        mask->SetSizeDelta(area.Size());
        mask->SetPosition({area.x, area.y, 0});
        mask->Owner()->AttachComponent<RectMask>();
        rect->Owner()->SetParent(mask->Owner(), Engine::ParentPlacement::KeepWorld);
        return mask;
    }
    // Turns the rectangle around its vertical axis through its centre: it shows its back.
    static void TurnAround(UIRectangle* rect)
    {
        Vector3 centre = rect->LocalToWorldPoint({rect->GetRect().Center().x, rect->GetRect().Center().y, 0});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetPosition(centre);
        rect->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    }
};

TEST_F(RayCastTest, TheTopMostRayCastTargetIsHit)
{
    struct Case {
        const char* what;
        std::function<void(Pair&, CanvasRayCaster&)> arrange;
        const char* hit;
    };
    const Case cases[] = {
        {"the graphic drawn later", [](Pair&, CanvasRayCaster&) {}, "front"},
        {"a graphic that is no ray-cast target lets the hit through",
         [](Pair& p, CanvasRayCaster&) { GraphicOf(p.front)->SetRaycastTarget(false); }, "back"},
        {"a disabled graphic is not hit", [](Pair& p, CanvasRayCaster&) { GraphicOf(p.front)->SetEnabled(false); },
         "back"},
        {"an inactive object is not hit", [](Pair& p, CanvasRayCaster&) { p.front->Owner()->SetActiveSelf(false); },
         "back"},
        {"a point outside the mask around it misses",
         [this](Pair& p, CanvasRayCaster&) { Mask(p.front, Rect(150, 150, 100, 100)); }, "back"},
        {"a point inside the mask around it hits",
         [this](Pair& p, CanvasRayCaster&) { Mask(p.front, Rect(90, 90, 100, 100)); }, "front"},
        {"a point inside the inner mask but outside the outer one misses",
         [this](Pair& p, CanvasRayCaster&) {
             UIRectangle* inner = Mask(p.front, Rect(90, 90, 100, 100));
             Mask(inner, Rect(120, 0, 200, 300));
         },
         "back"},
        {"a graphic turned away is passed over", [](Pair& p, CanvasRayCaster&) { TurnAround(p.front); }, "back"},
        {"a graphic turned away is hit when reversed graphics count",
         [](Pair& p, CanvasRayCaster& caster) {
             TurnAround(p.front);
             caster.SetIgnoreReversedGraphics(false);
         },
         "front"},
        {"a canvas drawn in a lower sort order is below",
         [](Pair& p, CanvasRayCaster&) {
             auto* nested = p.front->Owner()->AttachComponent<Canvas>();
             nested->SetSortOverride(true);
             nested->SetSortOrder(-1);
         },
         "back"},
        {"a canvas drawn in a higher sort order is above, whatever the hierarchy's order",
         [](Pair& p, CanvasRayCaster&) {
             auto* nested = p.back->Owner()->AttachComponent<Canvas>();
             nested->SetSortOverride(true);
             nested->SetSortOrder(1);
         },
         "back"},
        {"a nested canvas with a caster of its own keeps its place in its root's drawing order",
         [](Pair& p, CanvasRayCaster&) {
             p.back->Owner()->AttachComponent<Canvas>();
             p.back->Owner()->AttachComponent<CanvasRayCaster>();
         },
         "front"},
        {"the same, the front one nested",
         [](Pair& p, CanvasRayCaster&) {
             p.front->Owner()->AttachComponent<Canvas>();
             p.front->Owner()->AttachComponent<CanvasRayCaster>();
         },
         "front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair pair = MakePair();
        caster->SetIgnoreReversedGraphics(true);
        c.arrange(pair, *caster);
        Engine::UI::RebuildRegistry::ForceUpdate(); // the pass walks the drawing order
        EXPECT_EQ(NameOf(events->RayCastTop({100, 100})), c.hit);
        std::vector<RaycastHit> all = events->RayCastAll({100, 100});
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(NameOf(all.front()), c.hit) << "the list starts with the top-most hit";
        for (int i = canvasRect->Owner()->ChildCount(); i-- > 0;)
            Engine::DestroyImmediate(canvasRect->Owner()->Child(i));
    }
    EXPECT_EQ(NameOf(events->RayCastTop({100, 100})), "nothing");

    // what has gone or was switched off since the last walk is not hit
    Pair pair = MakePair();
    Engine::UI::RebuildRegistry::ForceUpdate();
    pair.front->Owner()->SetActiveSelf(false);
    EXPECT_EQ(NameOf(events->RayCastTop({100, 100})), "back");
    Engine::DestroyImmediate(pair.front->Owner());
    EXPECT_EQ(NameOf(events->RayCastTop({100, 100})), "back");
    Engine::DestroyImmediate(canvas);
    EXPECT_EQ(NameOf(events->RayCastTop({100, 100})), "nothing") << "without its canvas, nothing of it draws";
}

TEST_F(RayCastTest, ACanvasDrawnThroughACameraIsHitWhereTheCameraShowsIt)
{
    auto* camera = SceneObject::Create("UICamera")->AttachComponent<Engine::Camera>();
    camera->SetOutputSize(ScreenWidth, ScreenHeight);
    camera->SetPosition({0, 0, -500});
    canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(200);

    // a 40 x 40 square in the middle of the canvas, which lies across the camera's view
    UIRectangle* square = MakeRect("square", canvasRect);
    square->SetSizeDelta({40, 40});
    square->Owner()->AttachComponent<PlainGraphic>();
    Record(square, "square");

    Engine::UI::RebuildRegistry::ForceUpdate();
    RaycastHit hit = events->RayCastTop({ScreenWidth / 2.0f, ScreenHeight / 2.0f});
    ASSERT_EQ(NameOf(hit), "square");
    EXPECT_EQ(hit.camera.Get(), camera);
    ExpectNear(hit.worldPosition, square->Position(), "where the ray meets the square", 1e-2f);
    EXPECT_EQ(NameOf(events->RayCastTop({10, 10})), "nothing") << "the corner of the screen is beside the square";

    input->Load("press 180 320\nwait 1\nrelease\n");
    RunScript();
    const Engine::UI::PointerEvent* mouse = events->Pointer(Engine::MousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->pressCamera.Get(), camera);
    EXPECT_EQ(mouse->enterCamera.Get(), camera);
    EXPECT_EQ(journal,
              (Journal{"1 square enter", "1 square down", "1 square potential-drag", "2 square up", "2 square click"}));
}

TEST_F(RayCastTest, AnEventGoesToTheNearestObjectUpwardsWithAReceiverAndToEachReceiverThere)
{
    UIRectangle* outer = Place("outer", Rect(0, 0, 300, 300));
    UIRectangle* holder = Place("holder", Rect(0, 0, 200, 200), outer);
    Place("child", Rect(50, 50, 100, 100), holder); // hit, without receivers of its own
    Record(outer, "outer");
    Record(holder, "first");
    Record(holder, "off")->SetEnabled(false);
    Record(holder, "second");

    input->Load("press 100 100\nwait 1\nrelease\n");
    RunScript();
    // enter reaches every object from the hit upwards; the rest stops at the nearest receiver
    EXPECT_EQ(journal, (Journal{"1 first enter", "1 second enter", "1 outer enter", "1 first down", "1 second down",
                                "1 first potential-drag", "1 second potential-drag", "2 first up", "2 second up",
                                "2 first click", "2 second click"}));
}
