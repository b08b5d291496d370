// Screen points onto rectangles: an overlay's straight look, a camera's ray onto turned and
// tilted rectangles (checked by projecting a local point to the screen and back), and the misses:
// a rectangle seen edge-on, one behind the camera, a point beside the rectangle.
#include "platform/ui/UIFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/events/ScreenPoint.h"

#include <optional>

using namespace UITest;
using namespace Engine;
using namespace Engine::UI;

class ScreenPointTest : public UILoopTest {
protected:
    UIRectangle* screen = MakeScreen({1080, 1920});

    // A 200 x 100 rectangle around (540, 960) of the screen, its pivot at its centre.
    UIRectangle* MakePanel()
    {
        UIRectangle* panel = MakeRect("panel", screen);
        panel->SetSizeDelta({200, 100});
        return panel;
    }
    Camera* MakeCamera(bool orthographic)
    {
        auto* camera = SceneObject::Create("UICamera")->AttachComponent<Camera>();
        camera->SetOutputSize(1080, 1920);
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(960);
        camera->SetPosition({540, 960, -1000});
        return camera;
    }
};

TEST_F(ScreenPointTest, AnOverlayPointLandsOnTheRectangleStraightAlongZ)
{
    UIRectangle* panel = MakePanel();
    panel->SetPosition({600, 1000, 250}); // depth plays no part for an overlay
    std::optional<Vector2> local = ScreenPoint::ToLocal(*panel, {650, 980}, nullptr);
    ASSERT_TRUE(local);
    ExpectNear(*local, {50, -20}, "local point");
    EXPECT_TRUE(ScreenPoint::IsInside(*panel, {650, 980}, nullptr));
    EXPECT_TRUE(ScreenPoint::IsInside(*panel, {700, 1050}, nullptr)) << "the top-right corner counts";
    EXPECT_FALSE(ScreenPoint::IsInside(*panel, {701, 1000}, nullptr));
    EXPECT_FALSE(ScreenPoint::IsInside(*panel, {600, 949}, nullptr));

    panel->SetLocalScale({2, 2, 1});
    local = ScreenPoint::ToLocal(*panel, {700, 1050}, nullptr);
    ASSERT_TRUE(local);
    ExpectNear(*local, {50, 25}, "local point of a scaled rectangle");
}

TEST_F(ScreenPointTest, ACamerasRayMeetsTurnedAndTiltedRectanglesWhereTheyAreDrawn)
{
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 rotation; // of the panel, Euler degrees
        Vector2 local;    // a point of the panel
    };
    const Case cases[] = {
        {"orthographic, facing the camera", true, {0, 0, 0}, {30, -20}},
        {"orthographic, turned in its plane", true, {0, 0, 30}, {-80, 40}},
        {"perspective, facing the camera", false, {0, 0, 0}, {90, 45}},
        {"perspective, tilted back", false, {60, 0, 0}, {-50, 30}},
        {"perspective, turned aside", false, {0, 40, 10}, {70, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* camera = MakeCamera(c.orthographic);
        UIRectangle* panel = MakePanel();
        panel->SetLocalRotation(Quaternion::Euler(c.rotation));
        const Vector3 world = panel->LocalToWorldPoint({c.local.x, c.local.y, 0});
        const Vector3 onScreen = camera->WorldToScreen(world);

        std::optional<Vector2> local = ScreenPoint::ToLocal(*panel, {onScreen.x, onScreen.y}, camera);
        ASSERT_TRUE(local);
        ExpectNear(*local, c.local, "back from the screen", 1e-2f);
        std::optional<Vector3> inPlane = ScreenPoint::ToWorldInPlane(*panel, {onScreen.x, onScreen.y}, camera);
        ASSERT_TRUE(inPlane);
        ExpectNear(*inPlane, world, "world point", 1e-2f);
        EXPECT_TRUE(ScreenPoint::IsInside(*panel, {onScreen.x, onScreen.y}, camera));
        camera->Owner()->SetActiveSelf(false);
        panel->Owner()->SetActiveSelf(false);
    }
}

TEST_F(ScreenPointTest, ARayThatCannotMeetThePlaneFindsNoPoint)
{
    UIRectangle* panel = MakePanel();

    panel->SetLocalRotation(Quaternion::Euler(0, 90, 0)); // edge-on to an overlay's look
    EXPECT_FALSE(ScreenPoint::ToLocal(*panel, {540, 960}, nullptr));
    EXPECT_FALSE(ScreenPoint::IsInside(*panel, {540, 960}, nullptr));

    panel->SetLocalRotation(Quaternion::identity());
    Camera* camera = MakeCamera(false);
    camera->SetPosition({540, 960, 500}); // past the panel, looking away from it
    EXPECT_FALSE(ScreenPoint::ToLocal(*panel, {540, 960}, camera));
    EXPECT_FALSE(ScreenPoint::IsInside(*panel, {540, 960}, camera));

    camera->SetPosition({540, 960, -1000});
    EXPECT_TRUE(ScreenPoint::IsInside(*panel, {540, 960}, camera));
    EXPECT_FALSE(ScreenPoint::IsInside(*panel, {900, 960}, camera)) << "beside the panel";
}
