// The particle clipper in a scrolling list drawn through a camera: the effect's material takes
// the list mask's world rectangle on creation and again at every scroll (also after the list
// itself moved), stops listening when the effect goes, and, second, the sparks of an effect in
// the list's first row are cut off at the list's edge in the rendered picture.
#include "EffectsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"
#include "services/FreshDevice.h"
#include "support/ReferencePicture.h"
#include "ui/widgets/CParticleMask.h"

#include <cstdlib>
#include <string>

using namespace EffectsTest;
using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector4;
using Engine::UI::UIRectangle;

namespace {

constexpr int ScreenWidth = 240;
constexpr int ScreenHeight = 320;

class ParticleMaskTest : public EffectsTestBase {
protected:
    ServicesTest::FreshDevice device;
    UIRectangle* canvasRect = nullptr;
    UIRectangle* listRect = nullptr;
    UIRectangle* content = nullptr;
    Engine::UI::ScrollView* list = nullptr;
    Engine::ParticleSystem* sparks = nullptr;
    CParticleMask* clipper = nullptr;

    void SetUp() override
    {
        device->SetScreenSize(ScreenWidth, ScreenHeight);
        // one world unit a pixel, the canvas across the camera's view around the world's origin
        auto* camera = SceneObject::Create("Main Camera")->AttachComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(ScreenHeight / 2.0f);
        camera->SetPosition({0, 0, -10});
        camera->SetBackgroundColor({0.10f, 0.12f, 0.16f, 1});
        canvasRect = MakeRect("Canvas");
        auto* canvas = canvasRect->Owner()->AttachComponent<Engine::UI::Canvas>();
        canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(5);

        // a 160 x 200 list in the middle, over a 600 high column of 100 high rows
        listRect = Colored(MakeRect("list", canvasRect), {0.22f, 0.24f, 0.30f, 1});
        listRect->SetSizeDelta({160, 200});
        listRect->Owner()->AttachComponent<Engine::UI::RectMask>();
        content = MakeRect("content", listRect);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        const Color rows[] = {{0.85f, 0.35f, 0.30f, 1}, {0.30f, 0.65f, 0.40f, 1}, {0.30f, 0.45f, 0.80f, 1},
                              {0.80f, 0.70f, 0.30f, 1}, {0.60f, 0.40f, 0.75f, 1}, {0.35f, 0.70f, 0.75f, 1}};
        for (int i = 0; i < 6; ++i) {
            UIRectangle* row = Colored(MakeRect("row" + std::to_string(i), content), rows[i]);
            row->SetAnchors({0.5f, 1}, {0.5f, 1});
            row->SetSizeDelta({140, 90});
            row->SetAnchoredPosition({0, -55.0f - 100.0f * i});
        }
        list = listRect->Owner()->AttachComponent<Engine::UI::ScrollView>();
        list->SetContent(content);
        list->SetHorizontal(false);
        list->SetInertia(false);

        // an effect low in the first row whose sparks fan out past the list's top and side edges
        SceneObject* effect = UIRectangle::CreateObject("sparks", content->Owner()->Children()[0].get());
        UIRectangle::Of(effect)->SetAnchoredPosition({0, -35});
        effect->SetActiveSelf(false);
        sparks = effect->AttachComponent<Engine::ParticleSystem>();
        sparks->rateOverTime = 60;
        sparks->startLifetime = {1.0f, 1.6f};
        sparks->startSpeed = {90, 150};
        sparks->startSize = {5, 9};
        sparks->spreadAngle = 130;
        sparks->startColor = {1.0f, 0.95f, 0.7f, 1};
        sparks->colorOverLifetime = true;
        effect->AttachComponent<Engine::ParticleRenderer>();
        clipper = effect->AttachComponent<CParticleMask>();
        effect->SetActiveSelf(true);
        Frames(1);
    }
    static UIRectangle* MakeRect(const std::string& name, UIRectangle* parent = nullptr)
    {
        return UIRectangle::Of(UIRectangle::CreateObject(name, parent ? parent->Owner() : nullptr));
    }
    static UIRectangle* Colored(UIRectangle* rect, Color color)
    {
        rect->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(color);
        return rect;
    }
    Vector4 ClipRect() const { return clipper->Material()->GetVector("_ClipRect"); }
    // The list's rectangle in the world: (min x, min y, max x, max y).
    Vector4 ListInWorld() const
    {
        const auto corners = listRect->WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    void Scroll(float normalized)
    {
        list->SetVerticalNormalizedPosition(normalized);
        Frames(1);
    }
};

void ExpectNear(Vector4 actual, Vector4 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << ", x min";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << ", y min";
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what << ", x max";
    EXPECT_NEAR(actual.w, expected.w, 1e-3f) << what << ", y max";
}

} // namespace

TEST_F(ParticleMaskTest, TheMaterialTakesTheListsRectangleOnCreationAndAtEveryScroll)
{
    ASSERT_NE(clipper->Material(), nullptr);
    EXPECT_EQ(clipper->Material(), sparks->Owner()->FindComponent<Engine::ParticleRenderer>()->SharedMaterial())
        << "the renderer's own instance";
    ExpectNear(ClipRect(), {-80, -100, 80, 100}, "on creation");
    EXPECT_EQ(clipper->Material()->GetFloat("_UseClipRect"), 1.0f);

    // the list slides aside: the clip follows at the next scroll, not before
    listRect->SetAnchoredPosition({30, -20});
    Frames(1);
    ExpectNear(ClipRect(), {-80, -100, 80, 100}, "moved, not scrolled");
    Scroll(0.5f);
    ExpectNear(ClipRect(), {-50, -120, 110, 80}, "after a scroll");
    ExpectNear(ClipRect(), ListInWorld(), "after a scroll");

    // every scroll sets it again
    for (float position : {0.2f, 0.9f, 0.0f}) {
        clipper->Material()->SetVector("_ClipRect", {0, 0, 0, 0});
        Scroll(position);
        ExpectNear(ClipRect(), ListInWorld(), "after a scroll to " + std::to_string(position));
    }
}

TEST_F(ParticleMaskTest, AnEffectThatGoesStopsListeningToTheList)
{
    const std::size_t listening = list->ValueChanged().ListenerCount();
    Engine::DestroyImmediate(sparks->Owner());
    EXPECT_EQ(list->ValueChanged().ListenerCount(), listening - 1);
    Scroll(0.5f); // nothing left to call
}

TEST_F(ParticleMaskTest, SparksAreCutOffAtTheListsEdgeInThePicture)
{
    ::unsetenv("DISPLAY"); // offscreen needs none
    Scroll(1.0f);          // the list at its top: the first row's top 5 units below the list's edge
    auto ui = Engine::UI::UIFrameRenderer::CreateOffscreen(ScreenWidth, ScreenHeight);
    Frames(90); // 1.5 s of sparks
    ASSERT_GT(sparks->ParticleCount(), 20);
    int above = 0;
    for (const Engine::Particle& particle : sparks->Particles())
        if (sparks->WorldPosition(particle).y > 110) ++above;
    ASSERT_GT(above, 5) << "sparks that rose past the list's top edge";

    ui->RenderNow();
    const Engine::RgbaImage frame = ui->ReadFrame();
    // nothing but the background above the list, where those sparks are
    const Engine::Color32 background = frame.At(5, 5);
    for (int y = 0; y < ScreenHeight / 2 - 101; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(frame.At(x, y), background) << "pixel (" << x << ", " << y << ") from the top";
    EXPECT_TRUE(TestSupport::MatchesReference(frame, std::string(STAGEHAND_WIDGETS_REFERENCES) + "/particle_mask.png"));
}
