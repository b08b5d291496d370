// The particles in every rendered frame: the standing draw source gives each enabled renderer's
// quads to each enabled camera, and a render hook draws them after its own sources (the
// canvases), so that an effect shows over the UI beneath it.
#include "ParticleFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderPipeline.h"

#include <array>
#include <cstdlib>
#include <vector>

using namespace ParticleTest;
using Engine::Camera;
using Engine::ParticleRenderer;
using Engine::SceneObject;

namespace {

// Covers the step from live particles to scene items, then from scene items to pixels. The fixture
// puts one white particle on the base class's object, and tests add cameras, further effects or a
// render hook around it. Enabling, disabling, deactivating and destroying are checked by
// collecting the items again, since the draw list is a snapshot of the moment it was filled. The
// pixel test also installs a process-wide render pipeline, which it must remove at the end.
class ParticleDrawingTest : public ParticleTestBase {
protected:
    // The base class is constructed first, so object already exists when these initialisers use
    // it.
    Engine::ParticleSystem* system = MakeSystem();
    ParticleRenderer* renderer = object->AttachComponent<ParticleRenderer>();

    void SetUp() override
    {
        // With a rate of 0, particles come from explicit Emit calls, which keeps the item counts
        // exact.
        system->rateOverTime = 0;
        system->startColor = Engine::Color::white();
        system->Emit(1);
    }
    static Camera* MakeCamera(const char* name)
    {
        auto* camera = SceneObject::Create(name)->AttachComponent<Camera>();
        camera->SetOrthographic(true);
        // Size 1 is half the view's height, so the view spans y from -1 to 1.
        camera->SetOrthographicSize(1);
        camera->SetPosition({0, 0, -10});
        camera->SetBackgroundColor({0, 0, 0, 1});
        return camera;
    }
};

TEST_F(ParticleDrawingTest, EachEnabledRendererDrawsForEachEnabledCamera)
{
    Camera* first = MakeCamera("Main Camera");
    Camera* second = MakeCamera("Second Camera");
    SceneObject* other = SceneObject::Create("other effect");
    MakeSystem(other)->Emit(1);
    auto* otherRenderer = other->AttachComponent<ParticleRenderer>();
    SceneObject* idle = SceneObject::Create("idle effect");
    // This effect has a live particle too, so the disabled renderer alone explains why it is
    // missing from the list.
    MakeSystem(idle)->Emit(1);
    idle->AttachComponent<ParticleRenderer>()->SetEnabled(false);

    Engine::DrawList list;
    ParticleRenderer::AppendEnabledDrawItems(list);
    ASSERT_EQ(list.sceneItems.size(), 4u) << "two renderers for two cameras; the disabled one draws nothing";
    // Items are grouped by camera: both renderers for the first, then both for the second.
    const std::array<const Camera*, 4> cameras{first, first, second, second};
    const std::array<const Engine::Material*, 4> materials{renderer->SharedMaterial(), otherRenderer->SharedMaterial(),
                                                           renderer->SharedMaterial(), otherRenderer->SharedMaterial()};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.sceneItems[i].camera, cameras[i]) << "item " << i;
        EXPECT_EQ(list.sceneItems[i].item.material, materials[i]) << "item " << i;
    }

    Engine::DestroyImmediate(other);
    object->SetActiveSelf(false);
    // Appending adds to what the list already holds, so the four old items must go before the next
    // count.
    list.Clear();
    ParticleRenderer::AppendEnabledDrawItems(list);
    EXPECT_TRUE(list.sceneItems.empty()) << "destroyed and deactivated effects are gone";
    // One camera and one renderer remain, which gives 1 * 1 = 1 item.
    second->SetEnabled(false);
    object->SetActiveSelf(true);
    system->Emit(1); // deactivating cleared them
    ParticleRenderer::AppendEnabledDrawItems(list);
    EXPECT_EQ(list.sceneItems.size(), 1u);
}

TEST_F(ParticleDrawingTest, ARenderHookDrawsTheParticlesOverItsOwnSources)
{
    ::unsetenv("DISPLAY"); // offscreen needs none
    auto gpu = Engine::GlesRenderer::CreateOffscreen(96, 96);
    Engine::RenderPipeline::Use(std::make_shared<Engine::RenderPipeline>());
    MakeCamera("Main Camera");
    Engine::FrameRenderHook hook(*gpu);
    // the hook's own source: a red square over the middle of the view, as a canvas would give
    const Engine::Color32 red{255, 0, 0, 255};
    std::vector<Engine::UIVertex> square(4);
    // The view is 2 units over 96 pixels, so the square covers about pixels 10 to 86 each way and
    // includes the sampled centre.
    const std::array<Engine::Vector3, 4> corners{
        Engine::Vector3{-0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, 0.8f, 0}, {0.8f, -0.8f, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        square[i].position = corners[i];
        square[i].color = red;
    }
    // The callback captures square by reference, so square must stay alive for as long as the hook
    // renders.
    hook.AddDrawSource([&](Engine::DrawList& list) {
        Engine::SceneItem item;
        item.item.vertices = square;
        list.sceneItems.push_back(item);
    });

    // Renders afresh on each call, so a change to the renderer shows in the next sample.
    auto centre = [&] {
        hook.RenderNow();
        return gpu->ReadFrame().At(48, 48);
    };
    // The test adds no particle items itself; a white centre means the hook added them, and after
    // the square.
    EXPECT_EQ(centre(), (Engine::Color32{255, 255, 255, 255})) << "the particle over the square";
    renderer->SetEnabled(false);
    EXPECT_EQ(centre(), red) << "without the renderer, the square";
    // The pipeline is global, so it is cleared here to keep it from reaching later tests.
    Engine::RenderPipeline::Use(nullptr);
}

} // namespace
