// Cameras from data: screen and world points both ways, agreeing with the matrices the GPU
// gets; culling masks; the main camera and the order of enabled cameras.
#include "platform/render/Camera.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Builds cameras in code and checks where they put points, which layers they see and in what order
// they are found. MakeCamera puts each camera on a new scene object and gives it an output size,
// portrait by default, because screen points are measured in those pixels. The conversions are
// held against results worked out by hand, against each other and against the view-projection
// matrix. MainCamera and EnabledCameras are static queries, so their results depend on the cameras
// that exist and are enabled at the moment of the call.
class CameraTest : public ::testing::Test {
protected:
    PlayerLoop loop{std::make_shared<ManualClock>()};

    Camera* MakeCamera(const std::string& name, int width = 1080, int height = 1920)
    {
        auto* camera = SceneObject::Create(name)->AttachComponent<Camera>();
        camera->SetOutputSize(width, height);
        return camera;
    }
};

// The tolerance is absolute and applies to each axis, so callers fit it to the size of their
// numbers, such as 1e-2 for pixels and 1e-6 for a unit direction.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(CameraTest, AnOrthographicCameraMapsItsViewOntoTheTargetsPixels)
{
    Camera* camera = MakeCamera("UICamera");
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(960); // half the height: one unit a pixel
    camera->SetPosition({0, 0, -100});
    // A screen point's z is its distance ahead of the camera: 0 - (-100) = 100. Half the view's
    // width is 960 * 1080 / 1920 = 540 units, so the world point (-540, -960) lands on pixel (0,
    // 0).
    ExpectNear(camera->WorldToScreen({0, 0, 0}), {540, 960, 100}, 1e-3f);
    ExpectNear(camera->WorldToScreen({-540, -960, 5}), {0, 0, 105}, 1e-3f);
    ExpectNear(camera->ScreenToWorld({1080, 1920, 100}), {540, 960, 0}, 1e-3f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndAgreeWithTheGpuMatrices)
{
    struct Case {
        bool orthographic;
        Vector3 position;
        Quaternion rotation;
        Rect viewport;
        Vector3 world;
    };
    // Each projection comes once straight on with the full viewport and once turned with part of
    // it. Viewports are fractions of the output: {0.25, 0, 0.5, 1} of 800 x 600 covers x from 200
    // to 600 over the full height.
    const Case cases[] = {
        {true, {0, 0, -10}, Quaternion::identity(), {0, 0, 1, 1}, {1.5f, -2, 3}},
        {true, {4, 1, -10}, Quaternion::Euler(0, 0, 30), {0.25f, 0, 0.5f, 1}, {3, 2, 0}},
        {false, {0, 1, -10}, Quaternion::identity(), {0, 0, 1, 1}, {2, -1, 5}},
        {false, {3, 2, -6}, Quaternion::Euler(10, -20, 5), {0, 0.5f, 1, 0.5f}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        Camera* camera = MakeCamera("camera", 800, 600);
        camera->SetOrthographic(c.orthographic);
        camera->SetPosition(c.position);
        camera->SetRotation(c.rotation);
        camera->SetViewport(c.viewport);
        const Vector3 screen = camera->WorldToScreen(c.world);
        // The way back needs the depth kept in screen.z, since a pixel alone stands for a whole
        // line of world points.
        ExpectNear(camera->ScreenToWorld(screen), c.world, 2e-3f);

        // the same pixel through the matrices the renderer draws with
        const Vector4 clip = camera->ViewProjection() * Vector4(c.world.x, c.world.y, c.world.z, 1);
        const PixelRect pixels = camera->PixelViewport();
        // Dividing by w gives -1..1 across the viewport; adding 1 and halving turns that into
        // 0..1, which is then scaled and shifted into the pixel rectangle. With a viewport from
        // 200 to 600, a value of 0 becomes 200 + 0.5 * 400 = 400.
        EXPECT_NEAR(pixels.x + (clip.x / clip.w + 1) * 0.5f * pixels.width, screen.x, 1e-2f);
        EXPECT_NEAR(pixels.y + (clip.y / clip.w + 1) * 0.5f * pixels.height, screen.y, 1e-2f);
        EXPECT_GT(screen.z, 0) << "in front of the camera";
    }
}

TEST_F(CameraTest, APerspectiveCameraShowsItsFieldOfViewAcrossTheTargetsHeight)
{
    Camera* camera = MakeCamera("Main Camera", 1000, 1000);
    camera->SetFieldOfView(90); // tan(45 degrees) = 1: at distance d the view is 2d high
    // At distance 10 the view reaches 10 up from its centre, so y = 10 is the top edge. At
    // distance 4 the left edge of this square target is x = -4.
    ExpectNear(camera->WorldToScreen({0, 10, 10}), {500, 1000, 10}, 1e-2f);
    ExpectNear(camera->ScreenToWorld({0, 500, 4}), {-4, 0, 4}, 1e-3f);
    ExpectNear(camera->Forward(), {0, 0, 1}, 1e-6f);
}

TEST_F(CameraTest, TheCullingMaskHoldsOneBitPerLayer)
{
    Camera* camera = MakeCamera("camera");
    EXPECT_TRUE(camera->SeesLayer(0));
    EXPECT_TRUE(camera->SeesLayer(31));
    camera->SetCullingMask(1 << 5);
    EXPECT_TRUE(camera->SeesLayer(5));
    EXPECT_FALSE(camera->SeesLayer(0));
    camera->SetCullingMask(~(1 << 5));
    EXPECT_FALSE(camera->SeesLayer(5));
    EXPECT_TRUE(camera->SeesLayer(4));
    // Every bit except 5 is set here, so these answers cannot come from the mask. Shifting a
    // 32-bit value by 32 or by -1 is undefined, so the layer has to be range-checked before the
    // shift.
    EXPECT_FALSE(camera->SeesLayer(32));
    EXPECT_FALSE(camera->SeesLayer(-1));
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledCameraOnTheObjectNamedMainCamera)
{
    Camera* ui = MakeCamera("UICamera");
    EXPECT_EQ(Camera::MainCamera(), nullptr);
    Camera* main = MakeCamera("Main Camera");
    EXPECT_EQ(Camera::MainCamera(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::MainCamera(), nullptr);
    main->SetEnabled(true);
    main->Owner()->SetActiveSelf(false); // hiding the main camera's object for a battle
    EXPECT_EQ(Camera::MainCamera(), nullptr);
    main->Owner()->SetActiveSelf(true);
    EXPECT_EQ(Camera::MainCamera(), main);
    // Two enabled cameras now sit on objects of that name. Which one is returned is left open; the
    // test asks only that there is one.
    ui->Owner()->SetName("Main Camera");
    EXPECT_NE(Camera::MainCamera(), nullptr);
}

TEST_F(CameraTest, EnabledCamerasComeInAscendingDepth)
{
    Camera* ui = MakeCamera("UICamera");
    Camera* main = MakeCamera("Main Camera");
    Camera* overlay = MakeCamera("Overlay");
    ui->SetDepth(1);
    main->SetDepth(-1);
    overlay->SetDepth(1);
    // main was made second but has the lowest depth. ui and overlay share depth 1 and keep the
    // order in which they were made.
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{main, ui, overlay}));
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Camera*>{main, overlay}));
}

TEST_F(CameraTest, TheCameraSeesFromItsObjectsPlacement)
{
    auto* rig = SceneObject::Create("Rig");
    rig->GetTransform()->SetLocalPosition({0, 0, -100});
    Camera* camera = MakeCamera("UICamera");
    // Parenting keeps the local placement, so the camera, made at the origin, ends up where the
    // rig is.
    camera->Owner()->SetParent(rig);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(960);
    ExpectNear(camera->Position(), {0, 0, -100}, 1e-4f);
    ExpectNear(camera->WorldToScreen({0, 0, 0}), {540, 960, 100}, 1e-3f);

    // moving the parent moves what the camera sees; writing the camera moves its object
    rig->GetTransform()->SetLocalPosition({10, 0, -100});
    ExpectNear(camera->WorldToScreen({10, 0, 0}), {540, 960, 100}, 1e-3f);
    // SetPosition takes a world position. With the rig at (10, 0, -100) the object's local offset
    // has to become (-10, 20, 50) to read (0, 20, -50) in the world.
    camera->SetPosition({0, 20, -50});
    ExpectNear(camera->Owner()->GetTransform()->Position(), {0, 20, -50}, 1e-4f);
    // The camera inherits the quarter turn about z, which leaves forward on +z and swings right
    // from +x to +y.
    rig->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(camera->Forward(), {0, 0, 1}, 1e-5f);
    ExpectNear(camera->Rotation() * Vector3::right(), {0, 1, 0}, 1e-5f);
}
