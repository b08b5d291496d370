// Canvases over the device's screen: the scaler's factor from a reference resolution, the root
// overlay canvas's rectangle in screen pixels, following a rotated screen, nested canvases and
// pixel snapping.
#include "platform/ui/UIFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenScaler.h"
#include "services/FreshDevice.h"

#include <cmath>

using namespace UITest;
using Engine::UI::Canvas;
using Engine::UI::ScreenScaler;
using Engine::UI::ScaleMode;

// The tests change the simulated screen through the device, run a frame so that the canvases pick
// the change up, and then read sizes and corners. Googletest builds the fixture anew for each
// test, so a screen size set in one does not carry over.
class CanvasTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
};

TEST_F(CanvasTest, TheScalerMatchesAReferenceResolutionToTheScreen)
{
    ScreenScaler scaler;
    scaler.SetScaleMode(ScaleMode::FromReferenceResolution);
    scaler.SetReferenceResolution({1080, 1920});
    // With the reference at 1080x1920, a 1440x1920 screen has a width ratio of 4/3 and a height
    // ratio of 1. Match 0 takes the first and match 1 the second. Match 0.5 gives the geometric
    // mean, about 1.1547, where a plain average would give 1.1667. For 2400x1080 at match 1 only
    // the height counts: 1080 / 1920 = 0.5625. A zero width must yield 1, not a factor of zero.
    struct Case {
        Vector2 screen;
        float match, scale;
    } cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{2160, 3840}, 0.5f, 2.0f},
        {{1440, 1920}, 0.0f, 4.0f / 3.0f},
        {{1440, 1920}, 1.0f, 1.0f},
        {{1440, 1920}, 0.5f, std::sqrt(4.0f / 3.0f)},
        {{2400, 1080}, 1.0f, 0.5625f},
        {{0, 1920}, 0.0f, 1.0f},
    };
    // ScaleFor takes the screen size as an argument, so the scaler can be tested without an owner,
    // a canvas or a frame.
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.ToString() << " match " << c.match;
    }
    scaler.SetScaleMode(ScaleMode::ConstantFactor);
    scaler.SetScaleFactor(1.5f);
    EXPECT_EQ(scaler.ScaleFor({1080, 1920}), 1.5f);
}

TEST_F(CanvasTest, ARootOverlayCanvasLiesOverTheScreenAndFollowsIt)
{
    device->SetScreenSize(2160, 3840);
    UIRectangle* root = MakeRect("Canvas");
    auto* canvas = root->Owner()->AttachComponent<Canvas>();
    auto* scaler = root->Owner()->AttachComponent<ScreenScaler>();
    scaler->SetScaleMode(ScaleMode::FromReferenceResolution);
    scaler->SetReferenceResolution({1080, 1920});
    UIRectangle* panel = MakeRect("panel", root);
    // Full stretch with no size delta makes the panel as large as the canvas, so its world corners
    // show the canvas's rectangle and scale together.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    Frame();

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(root->Size(), Vector2(1080, 1920)) << "the canvas measures in reference units";
    ExpectCorners(panel->WorldCorners(),
                  {Vector3(0, 0, 0), Vector3(0, 3840, 0), Vector3(2160, 3840, 0), Vector3(2160, 0, 0)},
                  "a stretched panel covers the screen's pixels");

    // In portrait both ratios were 2, so the match setting did not matter. Here they differ, 3840
    // / 1080 = 3.556 against 2160 / 1920 = 1.125, which shows that a scaler whose match was never
    // set goes by the width.
    device->SetScreenSize(3840, 2160); // turned to landscape
    Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), 3840.0f / 1080.0f, 1e-5f) << "matched to the width";
    ExpectCorners(panel->WorldCorners(),
                  {Vector3(0, 0, 0), Vector3(0, 2160, 0), Vector3(3840, 2160, 0), Vector3(3840, 0, 0)},
                  "the panel follows the turned screen", 1e-3f);
}

TEST_F(CanvasTest, NestedCanvasesAnswerForTheirRootAndSnapToPixels)
{
    device->SetScreenSize(1080, 1920);
    UIRectangle* root = MakeRect("Canvas");
    auto* canvas = root->Owner()->AttachComponent<Canvas>();
    canvas->SetScaleFactor(2.0f);
    UIRectangle* layer = MakeRect("layer", root);
    auto* nested = layer->Owner()->AttachComponent<Canvas>();
    nested->SetSortOverride(true);
    nested->SetSortOrder(3000);
    UIRectangle* leaf = MakeRect("leaf", layer);
    Frame();

    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    // The lookup stops at the nearest canvas, counting one on the object itself, whereas
    // RootCanvas goes on to the outermost.
    EXPECT_EQ(Canvas::Of(leaf->Owner()), nested);
    EXPECT_EQ(Canvas::Of(root->Owner()), canvas);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2.0f);
    EXPECT_EQ(root->Size(), Vector2(540, 960));

    // a point 0.3 units from the leaf's origin is 0.6 screen pixels from the screen's centre
    Vector2 point(0.3f, 0.0f);
    EXPECT_EQ(nested->SnapToPixels(point, *leaf), point) << "no snapping unless pixel-perfect";
    // The setting is made on the root but read through the nested canvas. The point lies 0.3 * 2 =
    // 0.6 pixels from the centre at (540, 960); that rounds to 1 pixel, which is 1 / 2 = 0.5
    // units.
    canvas->SetPixelPerfect(true);
    ExpectNear(nested->SnapToPixels(point, *leaf), {0.5f, 0.0f}, "snapped to the next whole pixel");
}

TEST_F(CanvasTest, ACameraCanvasLiesAcrossItsCamerasViewAtItsPlaneDistance)
{
    device->SetScreenSize(400, 200);
    auto* camera = SceneObject::Create("UICamera")->AttachComponent<Engine::Camera>();
    camera->SetPosition({10, 20, -50});
    UIRectangle* root = MakeRect("Canvas");
    auto* canvas = root->Owner()->AttachComponent<Canvas>();
    canvas->SetScaleFactor(2.0f);
    canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
    EXPECT_FALSE(canvas->DrawsThroughCamera()) << "without a camera it draws as an overlay";
    canvas->SetWorldCamera(camera);
    EXPECT_TRUE(canvas->DrawsThroughCamera());

    // An orthographic view is equally high at every distance, while a perspective one grows with
    // it: 100 * tan(30°) is about 57.7 and 10 * tan(30°) about 5.77. The camera's view size and
    // angle are never set here, so these numbers rest on its defaults.
    struct Case {
        bool orthographic;
        float planeDistance, halfHeight; // half the view's world height at the plane
    } cases[] = {{true, 100, 5},
                 {false, 100, 100 * std::tan(30 * Engine::Mathf::Deg2Rad)},
                 {false, 10, 10 * std::tan(30 * Engine::Mathf::Deg2Rad)}};
    for (const Case& c : cases) {
        camera->SetOrthographic(c.orthographic);
        canvas->SetPlaneDistance(c.planeDistance);
        Frame();
        // The size in canvas units is the same in all three cases, so the transform's scale has to
        // make up the difference in world size.
        EXPECT_EQ(root->Size(), Vector2(200, 100)) << "the view's pixels over the scale factor";
        // The 400x200 screen is twice as wide as high, hence w = h * 2. The camera stands at z =
        // -50 and looks along +z, so a plane distance of 100 puts the canvas at z = 50 and one of
        // 10 at z = -40.
        const float h = c.halfHeight, w = h * 2, z = -50 + c.planeDistance;
        ExpectCorners(root->WorldCorners(),
                      {Vector3(10 - w, 20 - h, z), Vector3(10 - w, 20 + h, z), Vector3(10 + w, 20 + h, z),
                       Vector3(10 + w, 20 - h, z)},
                      "the canvas fills the view", 1e-3f);
        // and so its corners land on the screen's corners
        ExpectNear(camera->WorldToScreen(root->WorldCorners()[2]), {400, 200, c.planeDistance}, "top right on screen",
                   1e-2f);
    }

    Engine::DestroyImmediate(camera->Owner());
    EXPECT_FALSE(canvas->DrawsThroughCamera()) << "a destroyed camera reads as none";
}
