// The particle clipper in the rows of a recycling list drawn through a camera: each row effect's
// material takes the list mask's world rectangle on creation and again at every scroll (also
// after the list itself moved, and in rows that come into view), the clipper stops listening when
// its effect goes, and, second, the sparks of the first row are cut off at the list's edge in the
// rendered picture.
#include "EffectsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"
#include "services/FreshDevice.h"
#include "support/ReferencePicture.h"
#include "ui/scroll/CVerticalLoopScrollRect.h"
#include "ui/widgets/CParticleMask.h"

#include <cstdlib>
#include <string>
#include <vector>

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
    Engine::Camera* camera = nullptr;
    UIRectangle* canvasRect = nullptr;
    UIRectangle* listRect = nullptr;
    ZK_UIFramework::UI::CVerticalLoopScrollRect* list = nullptr;

    void SetUp() override
    {
        device->SetScreenSize(ScreenWidth, ScreenHeight);
        // one world unit a pixel, the canvas across the camera's view around the world's origin
        camera = SceneObject::Create("Main Camera")->AttachComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(ScreenHeight / 2.0f);
        camera->SetPosition({0, 0, -10});
        camera->SetBackgroundColor({0.10f, 0.12f, 0.16f, 1});
        canvasRect = MakeRect("Canvas");
        auto* canvas = canvasRect->Owner()->AttachComponent<Engine::UI::Canvas>();
        canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(5);

        // a 160 x 200 list in the middle of the screen, rows 90 high 10 apart
        listRect = Colored(MakeRect("list", canvasRect), {0.22f, 0.24f, 0.30f, 1});
        listRect->SetSizeDelta({160, 200});
        listRect->Owner()->AttachComponent<Engine::UI::RectMask>();
        listRect->Owner()->SetActiveSelf(false);
        UIRectangle* content = MakeRect("Content", listRect);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto* rows = content->Owner()->AttachComponent<Engine::UI::VerticalLayoutGroup>();
        rows->SetPadding({10, 10, 10, 0});
        rows->SetSpacing(10);
        rows->SetControlChildSize(0, true);
        rows->SetControlChildSize(1, true);
        rows->SetForceExpandChildren(1, false);
        content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
            Engine::UI::FitMode::PreferredSize);
        list = listRect->Owner()->AttachComponent<ZK_UIFramework::UI::CVerticalLoopScrollRect>();
        list->content(content);
        list->horizontal(false);
        list->inertia(false);
        list->movementType(Engine::UI::MovementType::Clamped);
        listRect->Owner()->SetActiveSelf(true);

        // the row template: an effect low in the row whose sparks fan out past the list's edges
        UIRectangle* row = Colored(MakeRect("Item", listRect), {1, 1, 1, 1});
        row->Owner()->SetActiveSelf(false);
        row->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, 90);
        SceneObject* effect = UIRectangle::CreateObject("sparks", row->Owner());
        UIRectangle::Of(effect)->SetAnchoredPosition({0, -35});
        auto* sparks = effect->AttachComponent<Engine::ParticleSystem>();
        sparks->rateOverTime = 60;
        sparks->startLifetime = {1.0f, 1.6f};
        sparks->startSpeed = {90, 150};
        sparks->startSize = {5, 9};
        sparks->spreadAngle = 130;
        sparks->startColor = {1.0f, 0.95f, 0.7f, 1};
        sparks->colorOverLifetime = true;
        effect->AttachComponent<Engine::ParticleRenderer>();
        effect->AttachComponent<CParticleMask>();

        list->itemTemplate = row->Owner();
        list->totalCount = 20;
        list->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable([](SceneObject* cell, int index) {
            static const Color colors[] = {
                {0.85f, 0.35f, 0.30f, 1}, {0.30f, 0.65f, 0.40f, 1}, {0.30f, 0.45f, 0.80f, 1}, {0.80f, 0.70f, 0.30f, 1}};
            cell->FindComponent<Engine::UI::Image>()->SetColor(colors[index % 4]);
        });
        Frames(1);
        list->RefillCells();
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
    // The clippers of the cells the list shows, first row first.
    std::vector<CParticleMask*> ShownClippers() const
    {
        std::vector<CParticleMask*> clippers;
        for (const auto& cell : list->content()->Owner()->Children())
            clippers.push_back(cell->FindComponentInChildren<CParticleMask>());
        return clippers;
    }
    static Vector4 ClipRect(const CParticleMask* clipper) { return clipper->Material()->GetVector("_ClipRect"); }
    // The list's rectangle in the world: (min x, min y, max x, max y).
    Vector4 ListInWorld() const
    {
        const auto corners = listRect->WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    // A pointer at a screen point, pressed through the list's camera.
    Engine::UI::PointerEvent PointerAt(Vector2 at) const
    {
        Engine::UI::PointerEvent e(nullptr);
        e.position = at;
        e.pressPosition = at;
        e.pressCamera = camera;
        return e;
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

TEST_F(ParticleMaskTest, EveryShownCellsMaterialTakesTheListsRectangleAtEveryScroll)
{
    std::vector<CParticleMask*> clippers = ShownClippers();
    ASSERT_EQ(clippers.size(), 2u) << "two rows cover the view";
    for (CParticleMask* clipper : clippers) {
        ASSERT_NE(clipper->Material(), nullptr);
        EXPECT_EQ(clipper->Material(), clipper->Owner()->FindComponent<Engine::ParticleRenderer>()->SharedMaterial())
            << "the renderer's own instance";
        ExpectNear(ClipRect(clipper), {-80, -100, 80, 100}, "on creation");
        EXPECT_EQ(clipper->Material()->GetFloat("_UseClipRect"), 1.0f);
    }

    // the list slides aside: the clip follows at the next scroll, not before
    listRect->SetAnchoredPosition({30, -20});
    Frames(1);
    ExpectNear(ClipRect(clippers[0]), {-80, -100, 80, 100}, "moved, not scrolled");

    // a drag up through the list, 10 px a frame: every frame's scroll sets every shown clip again,
    // also on the cells that come into view
    Engine::UI::PointerEvent press = PointerAt({150, 140});
    list->OnPotentialDrag(press);
    list->OnBeginDrag(press);
    for (int frame = 1; frame <= 20; ++frame) {
        for (CParticleMask* clipper : ShownClippers()) clipper->Material()->SetVector("_ClipRect", {0, 0, 0, 0});
        Engine::UI::PointerEvent drag = PointerAt({150, 140.0f + 10 * frame});
        list->OnDrag(drag);
        Frames(1);
        for (CParticleMask* clipper : ShownClippers())
            ExpectNear(ClipRect(clipper), ListInWorld(), "frame " + std::to_string(frame) + " of the drag");
    }
    Engine::UI::PointerEvent release = PointerAt({150, 340});
    list->OnEndDrag(release);
    EXPECT_GT(list->itemTypeStart, 0) << "rows were recycled on the way";
    ExpectNear(ListInWorld(), {-50, -120, 110, 80}, "the list's place");
}

TEST_F(ParticleMaskTest, AnEffectThatGoesStopsListeningToTheList)
{
    const std::size_t listening = list->onValueChanged().ListenerCount();
    Engine::DestroyImmediate(ShownClippers()[0]->Owner());
    EXPECT_EQ(list->onValueChanged().ListenerCount(), listening - 1);
    list->SetContentAnchoredPosition({0, 50});
    Frames(1); // the scroll calls nothing that went
}

TEST_F(ParticleMaskTest, SparksAreCutOffAtTheListsEdgeInThePicture)
{
    ::unsetenv("DISPLAY"); // offscreen needs none
    // the first row's effect, 90 units below the list's top edge
    const CParticleMask* clipper = ShownClippers()[0];
    const Engine::ParticleSystem* sparks = clipper->Owner()->FindComponent<Engine::ParticleSystem>();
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
