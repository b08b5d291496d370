// The underline image: one bar per pair of points, from the sprite's texture region, in the
// 8-bit colour, replacing the graphic's own mesh; an empty list, no list and an odd last point;
// the list kept as handed in.
#include "platform/ui/UIFixture.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"
#include "ui/text/CTxtUnderlineImage.h"

using namespace UITest;
using Engine::Color32;
using Engine::UIVertex;
using Engine::UI::Image;
using ZK_UIFramework::UI::CTxtUnderlineImage;

namespace {

using Points = std::vector<Vector2>;

// Expected edges of one bar, in the units of the vertex positions. The tests fill it by position,
// so {0, 100, -10, 0} means x 0 to 100 and y -10 to 0.
struct Bar {
    float left, right, bottom, top;
};

} // namespace

class CTxtUnderlineImageTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    Image* image = nullptr;
    CTxtUnderlineImage* underline = nullptr;
    std::shared_ptr<Engine::Sprite> sprite;

    void SetUp() override
    {
        UIRectangle* root = MakeRect("Canvas");
        root->Owner()->AttachComponent<Engine::UI::Canvas>();
        image = MakeRect("text", root)->Owner()->AttachComponent<Image>();
        underline = image->Owner()->AttachComponent<CTxtUnderlineImage>();
        // the region (0.25, 0.5) .. (0.75, 1) of a 64 x 32 texture
        sprite = Engine::Sprite::Create(Engine::Texture::Create(64, 32), {16, 16, 32, 16}, {0, 0});
    }
    // Hands in the points and rebuilds the graphic's mesh; the vertices the canvas renderer holds.
    std::vector<UIVertex> Underline(std::shared_ptr<Points> points)
    {
        // Null leaves the component's list as it is, so a test can rebuild after changing a list
        // it handed in earlier; dropping the list takes a direct SetVertexs(nullptr).
        if (points) underline->SetVertexs(points);
        // Marked by hand so that the rebuild also happens when no list was set, as after a
        // push_back the component is not told about.
        image->SetMeshDirty();
        Engine::UI::RebuildRegistry::ForceUpdate();
        auto held = image->GetCanvasRenderer()->Vertices();
        // Copied out, so the result stays as it was when a later call rebuilds the mesh.
        return {held.begin(), held.end()};
    }
    static void ExpectBars(const std::vector<UIVertex>& vertices, const std::vector<Bar>& bars, const std::string& what)
    {
        // A wrong count ends the helper here, before the loop could index past the last vertex.
        ASSERT_EQ(vertices.size(), bars.size() * 4) << what;
        for (std::size_t k = 0; k < bars.size(); ++k) {
            const Bar& b = bars[k];
            const std::string at = what + ", bar " + std::to_string(k);
            // The corners run bottom left, top left, top right, bottom right, and bar k starts at
            // vertex k * 4.
            ExpectNear(Vector2(vertices[k * 4].position.x, vertices[k * 4].position.y), {b.left, b.bottom}, at);
            ExpectNear(Vector2(vertices[k * 4 + 1].position.x, vertices[k * 4 + 1].position.y), {b.left, b.top}, at);
            ExpectNear(Vector2(vertices[k * 4 + 2].position.x, vertices[k * 4 + 2].position.y), {b.right, b.top}, at);
            ExpectNear(Vector2(vertices[k * 4 + 3].position.x, vertices[k * 4 + 3].position.y), {b.right, b.bottom},
                       at);
        }
    }
};

TEST_F(CTxtUnderlineImageTest, EachPairOfPointsIsABarBelowThemTexturedByTheWholeSpriteRegion)
{
    underline->underlineSp = sprite;
    const std::vector<UIVertex> bar = Underline(std::make_shared<Points>(Points{{0, 0}, {100, 0}}));
    // The points mark the top edge; with the height left at its default the bar reaches 10 down
    // from them.
    ExpectBars(bar, {{0, 100, -10, 0}}, "one bar from x 0 to 100, y -10 to 0");
    const Vector2 uvs[] = {{0.25f, 0.5f}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(Vector2(bar[i].uv0.x, bar[i].uv0.y), uvs[i], "uv " + std::to_string(i));
        EXPECT_EQ(bar[i].color, Color32::white());
    }
    const auto indices = image->GetCanvasRenderer()->Indices();
    // Two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.end()), (std::vector<int>{0, 1, 2, 2, 3, 0}));

    // two bars, sloping ones too, thinner, in a colour of 8-bit channels; the odd last point is ignored
    underline->underlineHeight = 4;
    // 0.5 * 255 = 127.5 must become 128 and 0.7 * 255, about 178.5, must become 178. Truncating
    // would give 127 for the first, and rounding an exact 178.5 up would give 179 for the second.
    underline->color = {0.5f, 0.7f, 0.0f, 1.0f};
    const std::vector<UIVertex> bars = Underline(
        std::make_shared<Points>(Points{{-20, 5}, {30, 5}, {40, -10}, {90, -10}, {200, 200}}));
    // With height 4 the bars run from y 5 down to 1 and from -10 down to -14.
    ExpectBars(bars, {{-20, 30, 1, 5}, {40, 90, -14, -10}}, "two bars");
    for (const UIVertex& v : bars) EXPECT_EQ(v.color, (Color32{128, 178, 0, 255}));
    const auto twoBars = image->GetCanvasRenderer()->Indices();
    // Past the first bar's six indices, the same pattern follows, moved on by that bar's four
    // vertices.
    EXPECT_EQ(std::vector<int>(twoBars.begin() + 6, twoBars.end()), (std::vector<int>{4, 5, 6, 6, 7, 4}));
}

TEST_F(CTxtUnderlineImageTest, NoPointsDrawNothingNotEvenTheGraphicsOwnMesh)
{
    underline->underlineSp = sprite;
    EXPECT_TRUE(Underline(std::make_shared<Points>()).empty()) << "an empty list";
    EXPECT_TRUE(Underline(std::make_shared<Points>(Points{{1, 1}})).empty()) << "a lone point";
    // Underline(nullptr) would keep the lone point's list, so the list is dropped here first.
    underline->SetVertexs(nullptr);
    EXPECT_TRUE(Underline(nullptr).empty()) << "no list at all";

    underline->SetEnabled(false);
    // Shows that the empty meshes above came from the component and not from an image that had
    // nothing to draw.
    EXPECT_EQ(Underline(nullptr).size(), 4u) << "switched off, the image's own quad is back";
}

TEST_F(CTxtUnderlineImageTest, TheListHandedInIsKeptItselfAndWithoutASpriteTheBarsHaveNoTextureRegion)
{
    auto points = std::make_shared<Points>(Points{{0, 0}, {10, 0}});
    Underline(points);
    points->push_back({20, 0});
    points->push_back({50, 0});
    // Only rebuilds: the two points pushed above can reach the mesh only through the shared list.
    const std::vector<UIVertex> bars = Underline(nullptr);
    ExpectBars(bars, {{0, 10, -10, 0}, {20, 50, -10, 0}}, "the caller's later points count");
    for (const UIVertex& v : bars) ExpectNear(Vector2(v.uv0.x, v.uv0.y), {0, 0}, "no sprite");
}
