// The graphic base: the mesh it generates in its colour, what makes a new mesh and what does
// not (moving never does), mesh effects in component order, and the material and texture handed
// to the canvas renderer.
#include "GraphicsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/graphics/MeshEffect.h"

using namespace GraphicsTest;
using Engine::UI::MeshBuilder;
using Engine::UI::MeshEffect;

namespace {

// The plain graphic, counting how often it generates its mesh.
class CountingGraphic : public Graphic {
    ENGINE_COMPONENT(CountingGraphic, "GraphicsTest.CountingGraphic")
public:
    CountingGraphic() = default;
    // Running total that is never reset, so the tests compare it against the sum of every rebuild
    // so far.
    int populates = 0;

protected:
    void OnPopulateMesh(MeshBuilder& mesh) override
    {
        // Counts the call and then leaves the mesh to the base, so the vertices the tests check
        // are the ones a plain graphic makes.
        ++populates;
        Graphic::OnPopulateMesh(mesh);
    }
};

// Notes what mesh it is handed, then moves every vertex right by its shift.
class ShiftEffect : public MeshEffect {
    ENGINE_COMPONENT(ShiftEffect, "GraphicsTest.ShiftEffect")
public:
    ShiftEffect() = default;
    ShiftEffect(Journal* journal, std::string tag, float shift) : journal_(journal), tag_(std::move(tag)), shift_(shift)
    {
    }
    void ApplyMeshEffect(MeshBuilder& mesh) override
    {
        // Noted before the loop shifts anything, so the entry shows what the effects ahead of this
        // one left behind. It reads vertex 0, so the mesh must have at least one vertex. The cast
        // drops fractions, which loses nothing for the whole numbers used here, such as -50 and
        // -40.
        journal_->push_back(tag_ + " saw " + std::to_string(mesh.VertexCount()) + " at x " +
                            std::to_string(static_cast<int>(mesh.ReadVertex(0).position.x)));
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            // v is a copy, so the shift reaches the mesh only through WriteVertex.
            UIVertex v = mesh.ReadVertex(i);
            v.position.x += shift_;
            mesh.WriteVertex(i, v);
        }
    }
    void SetShift(float shift)
    {
        // Storing the value alone would leave the old mesh standing. The mark is what makes the
        // next rebuild run the effects again with the new shift.
        shift_ = shift;
        MarkGraphicDirty();
    }

private:
    // Borrowed from the test and written through without a null check, so an effect that is to be
    // applied needs the constructor that takes a journal.
    Journal* journal_ = nullptr;
    std::string tag_;
    float shift_ = 0;
};

} // namespace

class GraphicTest : public GraphicsLoopTest {};

// Channels are clamped to 0..1 and scaled by 255: 1.5 becomes 255, -0.2 becomes 0 and 0.2 becomes
// 51. The halves pin down the rounding: 0.5 gives 127.5 and is expected as 128, while 0.7 gives
// about 178.5 and is expected as 178.
TEST_F(GraphicTest, AGraphicFillsItsRectangleInItsColourAsEightBitChannels)
{
    auto* graphic = Make<CountingGraphic>("plain", {100, 40});
    struct Case {
        Color color;
        Color32 bytes;
    } cases[] = {
        {{0.5f, 0.7f, 0.0f, 1.0f}, {128, 178, 0, 255}},
        {{1.5f, -0.2f, 0.2f, 0.5f}, {255, 0, 51, 128}},
    };
    for (const Case& c : cases) {
        graphic->SetColor(c.color);
        Rebuild();
        CanvasRenderer* renderer = graphic->GetCanvasRenderer();
        ASSERT_NE(renderer, nullptr);
        ExpectPoints(Positions(*renderer), {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}},
                     "the rectangle around its pivot");
        EXPECT_TRUE(renderer->IsQuadMesh());
        for (const UIVertex& v : renderer->Vertices()) EXPECT_EQ(v.color, c.bytes) << c.color.ToString();
    }
    EXPECT_EQ(graphic->GetCanvas(), canvas);
}

TEST_F(GraphicTest, MovingTheObjectNeverMakesANewMeshButResizingAndRecolouringDo)
{
    UIRectangle* panel = MakeRect("panel", canvasRect);
    auto* graphic = Make<CountingGraphic>("plain", {100, 40}, panel);
    Frame();
    // Asserted, because the later counts of 2, 3 and 4 all build on this first mesh.
    ASSERT_EQ(graphic->populates, 1);
    CanvasRenderer* renderer = graphic->GetCanvasRenderer();
    // Kept next to the populate count: the count shows that no mesh was generated, the revision
    // that the renderer's mesh was not replaced either.
    const uint64_t revision = renderer->MeshRevision();

    graphic->Rectangle()->SetAnchoredPosition({30, 10});
    panel->SetLocalPosition({5, 5, 0});
    graphic->Rectangle()->SetLocalScale({2, 2, 1});
    Frame();
    Frame();
    EXPECT_EQ(graphic->populates, 1) << "moving, moving the parent and scaling are placement only";
    EXPECT_EQ(renderer->MeshRevision(), revision);
    ExpectPoints(Positions(*renderer), {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}}, "still local");
    // the placement is applied when the frame is built: centre of the screen + panel + own offset
    const auto& placed = renderer->PlacedMesh(graphic->GetTransform()->LocalToWorldMatrix());
    // The scale of 2 doubles the local corner (-50, -20) to (-100, -40), so the lower left lands
    // at (115, 295) and the upper right at (315, 375).
    ExpectNear(placed.bounds.Min(), {180 + 5 + 30 - 100, 320 + 5 + 10 - 40}, "placed lower left");
    ExpectNear(placed.bounds.Max(), {180 + 5 + 30 + 100, 320 + 5 + 10 + 40}, "placed upper right");

    graphic->Rectangle()->SetSizeDelta({60, 40});
    Frame();
    EXPECT_EQ(graphic->populates, 2) << "a new size is a new mesh";
    graphic->SetColor({1, 0, 0, 1});
    graphic->SetColor({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(graphic->populates, 3) << "a new colour is a new mesh, the same colour is none";

    graphic->SetEnabled(false);
    // Read before the next frame, so disabling has to empty the renderer at once and not at the
    // next rebuild.
    EXPECT_EQ(renderer->VertexCount(), 0) << "a disabled graphic draws nothing";
    Frame();
    graphic->SetEnabled(true);
    Frame();
    // One more than before the graphic was disabled: the frame it spent disabled generated
    // nothing, and enabling it again generated one mesh.
    EXPECT_EQ(graphic->populates, 4);
    EXPECT_EQ(renderer->VertexCount(), 4);
}

TEST_F(GraphicTest, MeshEffectsRewriteTheFinishedMeshInComponentOrderWhileEnabled)
{
    Journal journal;
    auto* graphic = Make<CountingGraphic>("plain", {100, 40});
    SceneObject* object = graphic->Owner();
    auto* first = object->AttachComponent<ShiftEffect>(&journal, "first", 10.0f);
    object->AttachComponent<ShiftEffect>(&journal, "second", 1.0f);
    Rebuild();
    // The second effect sees -40, that is -50 plus the first one's 10. Its own shift of 1 then
    // gives the -39 checked below.
    EXPECT_EQ(journal, (Journal{"first saw 4 at x -50", "second saw 4 at x -40"}));
    ExpectPoints(Positions(*graphic->GetCanvasRenderer()), {{-39, -20}, {-39, 20}, {61, 20}, {61, -20}},
                 "the canvas renderer holds what the effects made");

    // Emptied before each round, so the comparison covers the calls of one rebuild only.
    journal.clear();
    first->SetEnabled(false);
    Rebuild();
    EXPECT_EQ(journal, (Journal{"second saw 4 at x -50"})) << "a disabled effect is left out";
    ExpectPoints(Positions(*graphic->GetCanvasRenderer()), {{-49, -20}, {-49, 20}, {51, 20}, {51, -20}}, "");

    journal.clear();
    first->SetEnabled(true);
    // Enabling the effect and changing its shift both fall before one Rebuild and cost a single
    // mesh together, which is why three rebuilds end at three populates.
    first->SetShift(-100);
    Rebuild();
    EXPECT_EQ(journal, (Journal{"first saw 4 at x -50", "second saw 4 at x -150"}));
    EXPECT_EQ(graphic->populates, 3) << "every switch and setting of an effect is one new mesh";
}

TEST_F(GraphicTest, TheMaterialAndTextureGoToTheCanvasRendererWithoutANewMesh)
{
    auto* graphic = Make<CountingGraphic>("plain", {10, 10});
    Rebuild();
    CanvasRenderer* renderer = graphic->GetCanvasRenderer();
    EXPECT_EQ(graphic->GetMaterial(), Engine::PackagedMaterials::DefaultUI().get());
    EXPECT_EQ(renderer->GetMaterial(), nullptr) << "null draws with the default UI material";
    EXPECT_EQ(renderer->GetTexture(), nullptr);

    // A copy, so its pointer differs from the shared default material and the renderer's answer
    // tells the two apart.
    auto tinted = std::make_shared<Engine::Material>(*Engine::PackagedMaterials::DefaultUI());
    graphic->SetMaterial(tinted);
    // The two flags are read before Rebuild handles the change. A material change raises only its
    // own flag, so the mesh is not generated again and populates stays at 1.
    EXPECT_TRUE(graphic->IsMaterialDirty());
    EXPECT_FALSE(graphic->IsMeshDirty());
    Rebuild();
    EXPECT_EQ(renderer->GetMaterial(), tinted.get());
    EXPECT_EQ(graphic->populates, 1);

    // The local shared_ptr still holds the object, so its pointer does not turn null by itself. No
    // Rebuild follows either: the graphic and the renderer must both stop reporting the destroyed
    // material when they are next asked.
    Engine::DestroyImmediate(tinted.get());
    EXPECT_EQ(graphic->GetMaterial(), Engine::PackagedMaterials::DefaultUI().get())
        << "a destroyed material reads as none";
    EXPECT_EQ(renderer->GetMaterial(), nullptr);
}
