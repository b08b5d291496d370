// The particle renderer: the quads of one particle (places, colours, texture coordinates) for
// unturned and turned cameras and under a scaled parent, its draw items for the frame builder,
// the material's clip rectangle, and the particle shader clipping on the GL ES renderer.
#include "ParticleFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/RenderPipeline.h"

#include <vector>

using namespace ParticleTest;
using Engine::Camera;
using Engine::Color32;
using Engine::ParticleRenderer;
using Engine::ParticleSystem;
using Engine::UIVertex;
using Engine::Vector3;

namespace {

// Follows one renderer from particle to quad, from quad to draw item and from draw item to pixel.
// The fixture fixes size and colour and stops automatic emission, so a test knows exactly which
// particles exist after its Emit calls. BuildQuads works from the particles, the object's
// transform and the camera at the time of the call; AppendDrawItems wraps those vertices with a
// material, layer and camera. Later tests change the renderer's material and check that its items,
// and finally the shader, follow it.
class ParticleRendererTest : public ParticleTestBase {
protected:
    ParticleSystem* system = MakeSystem();
    ParticleRenderer* renderer = object->AttachComponent<ParticleRenderer>();

    void SetUp() override
    {
        system->rateOverTime = 0;
        // A size of 2 puts each quad edge 1 unit from the particle's centre.
        system->startSize = 2.0f;
        // The channels become the bytes 255, 128 (from 127.5), 64 (from 63.75) and 255.
        system->startColor = {1.0f, 0.5f, 0.25f, 1.0f};
    }
    Camera* MakeCamera(Engine::Quaternion rotation)
    {
        auto* camera = Engine::SceneObject::Create("Main Camera")->AttachComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1);
        camera->SetPosition({0, 0, -10});
        camera->SetRotation(rotation);
        return camera;
    }
};

void ExpectCorners(std::span<const UIVertex> quad, const std::vector<Vector3>& corners, const char* what)
{
    // A size mismatch must stop here, before the loop indexes past the shorter list. ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(quad.size(), corners.size()) << what;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(quad[i].position.x, corners[i].x, 1e-4f) << what << " corner " << i;
        EXPECT_NEAR(quad[i].position.y, corners[i].y, 1e-4f) << what << " corner " << i;
        EXPECT_NEAR(quad[i].position.z, corners[i].z, 1e-4f) << what << " corner " << i;
    }
}

TEST_F(ParticleRendererTest, OneParticleIsAQuadAroundItsWorldPositionInItsColour)
{
    object->GetTransform()->SetLocalPosition({10, 20, 0});
    system->Emit(1);
    std::span<const UIVertex> quad = renderer->BuildQuads();
    // The centre (10, 20) plus or minus 1 gives these corners, in the order bottom left, top left,
    // top right, bottom right.
    ExpectCorners(quad, {{9, 19, 0}, {9, 21, 0}, {11, 21, 0}, {11, 19, 0}}, "unturned");
    // Texture coordinates follow the same corner order, so (0, 0) belongs to the bottom left.
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].color, (Color32{255, 128, 64, 255})) << i;
        EXPECT_EQ(quad[i].uv0.x, uvs[i][0]) << i;
        EXPECT_EQ(quad[i].uv0.y, uvs[i][1]) << i;
    }

    system->colorOverLifetime = true;
    system->startLifetime = 2.0f; // for the next particle; this one lives 2 s as well
    // The first particle was born with a lifetime of 100 s; it has to go so that quad 0 belongs to
    // the new one with 2 s.
    system->Clear();
    system->Emit(1);
    // 60 frames of 1/60 s make 1 s, half of the 2 s lifetime, so alpha falls from 255 to about
    // 127.5.
    Frames(60);
    const Color32 faded = renderer->BuildQuads()[0].color;
    // Alpha is set to 0 on both sides so that this line compares colour only; the fade must leave
    // red, green and blue alone.
    EXPECT_EQ((Color32{faded.r, faded.g, faded.b, 0}), (Color32{255, 128, 64, 0}));
    EXPECT_NEAR(faded.a, 128, 1) << "half its life: half its alpha";
}

struct FacingCase {
    const char* what;
    Engine::Quaternion cameraRotation;
    // Listed in the order BuildQuads writes them, as the camera sees them: bottom left, top left,
    // top right, bottom right.
    std::vector<Vector3> corners;
};

// The quads face the camera: the camera's right and up span them, whatever way it is turned.
TEST_F(ParticleRendererTest, QuadsFaceTheCameraAndScaleWithTheObject)
{
    // With the camera rolled 90 degrees, its right is (0, 1, 0) and its up is (-1, 0, 0). The
    // bottom left corner is minus right minus up, so (1, -1, 0), the first one expected in that
    // case.
    const FacingCase cases[] = {
        {"camera unturned", Engine::Quaternion::identity(), {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}},
        {"camera rolled 90 degrees",
         Engine::Quaternion::Euler(0, 0, 90),
         {{1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}},
        {"camera looking along -x",
         Engine::Quaternion::Euler(0, -90, 0),
         {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}}},
    };
    // One particle serves all the cases, as the quads are built anew for each camera.
    system->Emit(1);
    for (const FacingCase& c : cases) {
        Camera* camera = MakeCamera(c.cameraRotation);
        ExpectCorners(renderer->BuildQuads(camera), c.corners, c.what);
        // Destroyed at once, so cameras don't pile up between cases and none is left for the check
        // without a camera below.
        Engine::DestroyImmediate(camera->Owner());
    }

    Engine::SceneObject* canvas = Engine::SceneObject::Create("canvas");
    canvas->GetTransform()->SetLocalScale({2, 3, 1});
    // The particle was emitted before it got this parent, so the scale must be applied when quads
    // are built, not at emission. Half sizes of 1 become 2 and 3.
    object->SetParent(canvas);
    ExpectCorners(renderer->BuildQuads(), {{-2, -3, 0}, {-2, 3, 0}, {2, 3, 0}, {2, -3, 0}},
                  "under a parent scaled 2 x 3");
}

TEST_F(ParticleRendererTest, DrawItemsCarryTheQuadsTheMaterialAndTheLayer)
{
    Engine::DrawList list;
    EXPECT_EQ(renderer->AppendDrawItems(list), 0) << "no particles, nothing to draw";
    EXPECT_TRUE(list.sceneItems.empty());

    system->Emit(3);
    object->SetLayer(5);
    Camera* camera = MakeCamera(Engine::Quaternion::identity());
    // The return value counts the items added: three particles share one item of 3 * 4 = 12
    // vertices.
    EXPECT_EQ(renderer->AppendDrawItems(list, camera), 1);
    EXPECT_EQ(renderer->AppendDrawItems(list), 1);
    ASSERT_EQ(list.sceneItems.size(), 2u);
    // The reference is taken after both appends, because growing the list could move its items.
    const Engine::SceneItem& forCamera = list.sceneItems[0];
    EXPECT_EQ(forCamera.item.vertices.size(), 12u);
    EXPECT_EQ(forCamera.item.topology, Engine::Topology::Quads);
    EXPECT_EQ(forCamera.item.material, Engine::PackagedMaterials::Find("Particle").get()) << "shared until changed";
    EXPECT_EQ(forCamera.layer, 5);
    EXPECT_EQ(forCamera.camera, camera);
    EXPECT_EQ(list.sceneItems[1].camera, nullptr);
    // Different addresses show that the second append didn't write over the vertices of the first.
    EXPECT_NE(forCamera.item.vertices.data(), list.sceneItems[1].item.vertices.data())
        << "each camera's quads stay valid beside the other's";

    // The three particles are still alive here, so the enabled flag alone stops the drawing.
    renderer->SetEnabled(false);
    EXPECT_EQ(renderer->AppendDrawItems(list), 0);
    renderer->SetEnabled(true);
    object->SetActiveSelf(false);
    EXPECT_EQ(renderer->AppendDrawItems(list), 0);
    // The two refused calls returned 0 and also left the list untouched.
    EXPECT_EQ(list.sceneItems.size(), 2u);
}

// What a clipper sets on the renderer's own material is what its draw items carry, and the
// packaged material stays as it was.
TEST_F(ParticleRendererTest, TheClipRectangleIsReadFromTheRenderersOwnMaterial)
{
    // Asking for the material gives this renderer one of its own, so the values set next don't
    // reach others that draw with the packaged one.
    Engine::Material* own = renderer->GetMaterial();
    ASSERT_NE(own, nullptr);
    own->SetVector("_ClipRect", {-1, -2, 3, 4});
    own->SetFloat("_UseClipRect", 1);
    system->Emit(1);
    Engine::DrawList list;
    renderer->AppendDrawItems(list);
    ASSERT_EQ(list.sceneItems.size(), 1u);
    const Engine::Material* drawn = list.sceneItems[0].item.material;
    // From now on the items carry this material instead of the packaged one.
    ASSERT_EQ(drawn, own);
    EXPECT_EQ(drawn->GetVector("_ClipRect"), (Engine::Vector4{-1, -2, 3, 4}));
    EXPECT_EQ(drawn->GetFloat("_UseClipRect"), 1);
    EXPECT_EQ(Engine::PackagedMaterials::Find("Particle")->GetFloat("_UseClipRect"), 0);
}

// The draw items through the render pipeline and a camera: with the clip on, the half of the
// particle outside "_ClipRect" is not drawn.
TEST_F(ParticleRendererTest, TheParticleShaderDropsWhatLiesOutsideTheClipRectangle)
{
    auto gpu = Engine::GlesRenderer::CreateOffscreen(128, 96);
    Engine::RenderPipeline::Use(std::make_shared<Engine::RenderPipeline>());
    Camera* camera = MakeCamera(Engine::Quaternion::identity());
    camera->SetBackgroundColor({0, 0, 0, 1});
    // At 48 pixels per unit, a size of 1 covers 48 pixels around the centre column 64.
    system->startSize = 1.0f;
    system->startColor = Engine::Color::white();
    system->Emit(1);

    // the view is 2 units high over 96 pixels: the particle covers pixels 40..88 across
    auto centreRow = [&] {
        // A new list on every call makes the frame use the material values set just before it.
        Engine::DrawList list;
        renderer->AppendDrawItems(list, camera);
        Engine::RenderPipeline::InUse().RenderFrame(*gpu, list);
        Engine::RgbaImage frame = gpu->ReadFrame();
        // Column 30 lies left of the particle, 52 in its left half and 76 in its right half.
        return std::vector<Color32>{frame.At(30, 48), frame.At(52, 48), frame.At(76, 48)};
    };
    const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(centreRow(), (std::vector<Color32>{black, white, white}));
    // The rectangle is given as min x, min y, max x, max y, so it ends at x = 0. Column 52 is at
    // about x = -0.25 and stays; column 76 is at about 0.25 and is cut.
    renderer->GetMaterial()->SetVector("_ClipRect", {-1, -1, 0, 1});
    renderer->GetMaterial()->SetFloat("_UseClipRect", 1);
    EXPECT_EQ(centreRow(), (std::vector<Color32>{black, white, black})) << "the right half is cut off";
    // The rectangle itself stays set, so the flag alone must bring the right half back.
    renderer->GetMaterial()->SetFloat("_UseClipRect", 0);
    EXPECT_EQ(centreRow(), (std::vector<Color32>{black, white, white})) << "off, the rectangle is ignored";
    // Clears the global pipeline so that later tests start without one.
    Engine::RenderPipeline::Use(nullptr);
}

} // namespace
