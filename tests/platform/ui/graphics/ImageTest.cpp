// Images and raw images from data: the quad of a simple image with its sprite's texture
// coordinates, fitted proportions and native sizes, the nine slices of a sliced image, the parts
// a filled image shows, and a raw image's texture rectangle.
#include "GraphicsFixture.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RawImage.h"

using namespace GraphicsTest;
using Engine::Sprite;
using Engine::Texture;
using Engine::UI::FillMethod;
using Engine::UI::Image;
using Engine::UI::ImageType;
using Engine::UI::RawImage;

namespace {

// A sprite over a rectangle of a 64 x 32 texture.
std::shared_ptr<Sprite> SpriteOf(Rect rect, float pixelsPerUnit = 100, Vector4 border = Vector4::zero())
{
    // One texture for every sprite of the suite, made at the first call and kept until the program
    // ends. Its size is the base of the expected texture coordinates: texel x over 64 and texel y
    // over 32.
    static std::shared_ptr<Texture> texture = Texture::Create(64, 32, Engine::TextureFormat::RGBA32, false, "sheet");
    return Sprite::Create(texture, rect, {0.5f, 0.5f}, pixelsPerUnit, 0, Engine::SpriteMeshType::FullRect, border);
}

// An axis-aligned slice given by two opposite corners. The rows in the tests fill it in this
// order, positions first and then texture coordinates.
struct Quad {
    float x0, y0, x1, y1; // lower left and upper right
    float u0, v0, u1, v1;
};

// The renderer's mesh as quads (every four vertices: lower left, upper left, upper right, lower right).
void ExpectQuads(const CanvasRenderer& renderer, const std::vector<Quad>& expected, const std::string& what)
{
    // These two checks come before any indexing, since the loop reads four vertices per expected
    // quad. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(renderer.IsQuadMesh()) << what;
    ASSERT_EQ(renderer.VertexCount(), static_cast<int>(expected.size() * 4)) << what;
    auto vertices = renderer.Vertices();
    for (std::size_t q = 0; q < expected.size(); ++q) {
        const Quad& e = expected[q];
        const std::string at = what + ", quad " + std::to_string(q);
        const UIVertex& lowerLeft = vertices[q * 4];
        const UIVertex& upperRight = vertices[q * 4 + 2];
        ExpectNear(Vector2(lowerLeft.position.x, lowerLeft.position.y), {e.x0, e.y0}, at + " lower left");
        ExpectNear(Vector2(upperRight.position.x, upperRight.position.y), {e.x1, e.y1}, at + " upper right");
        ExpectNear(Vector2(lowerLeft.uv0.x, lowerLeft.uv0.y), {e.u0, e.v0}, at + " uv lower left");
        ExpectNear(Vector2(upperRight.uv0.x, upperRight.uv0.y), {e.u1, e.v1}, at + " uv upper right");
        // The mixed corners fix the vertex order. Were the quad wound the other way, vertex 1
        // would be the lower right at (x1, y0) and this check would fail.
        ExpectNear(Vector2(vertices[q * 4 + 1].position.x, vertices[q * 4 + 1].position.y), {e.x0, e.y1},
                   at + " upper left");
        ExpectNear(Vector2(vertices[q * 4 + 3].uv0.x, vertices[q * 4 + 3].uv0.y), {e.u1, e.v0}, at + " uv lower right");
    }
}

} // namespace

class ImageTest : public GraphicsLoopTest {};

TEST_F(ImageTest, ASimpleImageStretchesItsSpritesTextureCoordinatesOverItsRectangle)
{
    auto* image = Make<Image>("image", {100, 40});
    image->SetSprite(SpriteOf({16, 16, 16, 16})); // outer texture coordinates (0.25, 0.5, 0.5, 1)
    image->SetColor({0.5f, 0.7f, 1.0f, 0.5f});
    Rebuild();
    CanvasRenderer* renderer = image->GetCanvasRenderer();
    ExpectPoints(Positions(*renderer), {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}}, "positions");
    ExpectPoints(TextureCoordinates(*renderer), {{0.25f, 0.5f}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0.5f}}, "uv");
    for (const UIVertex& v : renderer->Vertices()) EXPECT_EQ(v.color, (Color32{128, 178, 255, 128}));
    EXPECT_EQ(renderer->GetTexture(), image->GetSprite()->GetTexture()) << "drawn with the sprite's texture";

    // keeping the sprite's square shape inside the wide rectangle, placed by the pivot
    image->SetPreserveAspect(true);
    // The sprite is 16 x 16, so the height of 40 limits it to a 40 x 40 square. Of the 60 units of
    // width left over, the pivot's 0.5 puts 30 on the left, so the square starts at -50 + 30 =
    // -20.
    Rebuild();
    ExpectPoints(Positions(*renderer), {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}, "square around the centre");
    // Positions are relative to the pivot, so the rectangle now runs from 0 to 100. Unlike a move,
    // this needs a new mesh. With a pivot of 0 no spare width goes to the left, and the square
    // covers 0 to 40.
    image->Rectangle()->SetPivot({0, 0.5f});
    Rebuild();
    ExpectPoints(Positions(*renderer), {{0, -20}, {0, 20}, {40, 20}, {40, -20}}, "square at the left pivot");
}

// The size is texels times the canvas's pixels per unit over the sprite's. For the 16 texels of
// width, 16 * 100 / 200 = 8 and 16 * 200 / 100 = 32.
TEST_F(ImageTest, TheNativeSizeIsTheSpritesTexelsOverThePixelsPerUnit)
{
    auto* image = Make<Image>("image", {100, 40});
    struct Case {
        float spritePixelsPerUnit, canvasPixelsPerUnit;
        Vector2 size;
    } cases[] = {{100, 100, {16, 8}}, {200, 100, {8, 4}}, {100, 200, {32, 16}}};
    for (const Case& c : cases) {
        canvas->SetReferencePixelsPerUnit(c.canvasPixelsPerUnit);
        image->SetSprite(SpriteOf({0, 0, 16, 8}, c.spritePixelsPerUnit));
        // Axis 0 is the width and 1 the height. Both are asked before SetNativeSize, while the
        // rectangle still has another size, so the answer must come from the sprite.
        EXPECT_NEAR(image->PreferredSize(0), c.size.x, 1e-4f);
        EXPECT_NEAR(image->PreferredSize(1), c.size.y, 1e-4f);
        image->SetNativeSize();
        ExpectNear(image->Rectangle()->Size(), c.size, "native size");
    }
    // Without a sprite there is no preferred size, but the image still draws a quad over the
    // rectangle, which keeps the size of the last case.
    image->SetSprite(nullptr);
    EXPECT_EQ(image->PreferredSize(0), 0.0f);
    Rebuild();
    ExpectPoints(TextureCoordinates(*image->GetCanvasRenderer()), {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                 "without a sprite the whole (white) texture");
}

TEST_F(ImageTest, ASlicedImageKeepsItsBordersAndStretchesTheRest)
{
    // a 32 x 32 sprite at the texture's origin with borders left 4, bottom 8, right 12, top 6
    auto* image = Make<Image>("sliced", {100, 60});
    image->SetSprite(SpriteOf({0, 0, 32, 32}, 100, {4, 8, 12, 6}));
    image->SetType(ImageType::Sliced);
    Rebuild();
    // u1 ends the left border and u2 starts the right one at 32 - 12 = 20 texels. In the same way
    // v2 starts the top border at 32 - 6 = 26 texels.
    const float u1 = 4 / 64.f, u2 = 20 / 64.f, u3 = 32 / 64.f; // the texture is 64 x 32
    const float v1 = 8 / 32.f, v2 = 26 / 32.f;
    // A border texel covers one unit here, so the columns split at -50 + 4 = -46 and 50 - 12 = 38,
    // and the rows at -30 + 8 = -22 and 30 - 6 = 24. Only the middle column and row stretch.
    const std::vector<Quad> nine = {
        {-50, -30, -46, -22, 0, 0, u1, v1}, {-46, -30, 38, -22, u1, 0, u2, v1}, {38, -30, 50, -22, u2, 0, u3, v1},
        {-50, -22, -46, 24, 0, v1, u1, v2}, {-46, -22, 38, 24, u1, v1, u2, v2}, {38, -22, 50, 24, u2, v1, u3, v2},
        {-50, 24, -46, 30, 0, v2, u1, 1},   {-46, 24, 38, 30, u1, v2, u2, 1},   {38, 24, 50, 30, u2, v2, u3, 1},
    };
    ExpectQuads(*image->GetCanvasRenderer(), nine, "nine slices, bottom row first");
    // The least size is the sum of the facing borders: 4 + 12 across and 8 + 6 up.
    EXPECT_EQ(image->MinSize(0), 16.0f);
    EXPECT_EQ(image->MinSize(1), 14.0f);

    image->SetFillCenter(false);
    Rebuild();
    std::vector<Quad> ring = nine;
    // The slices run row by row from the bottom left, so index 4 is the middle of the middle row.
    // The other eight must keep their order.
    ring.erase(ring.begin() + 4);
    ExpectQuads(*image->GetCanvasRenderer(), ring, "without the centre");

    // too narrow for its borders: left and right shrink in proportion and meet, the middle column goes
    image->SetFillCenter(true);
    // The borders need 4 + 12 = 16 units but get 8, so both are halved to 2 and 6 and meet at x =
    // -2. Their texture coordinates stay whole, jumping from u1 to u2 where they meet. The height
    // of 60 still has room for 8 + 6, so the rows are unchanged.
    image->Rectangle()->SetSizeDelta({8, 60});
    Rebuild();
    ExpectQuads(*image->GetCanvasRenderer(),
                {{-4, -30, -2, -22, 0, 0, u1, v1},
                 {-2, -30, 4, -22, u2, 0, u3, v1},
                 {-4, -22, -2, 24, 0, v1, u1, v2},
                 {-2, -22, 4, 24, u2, v1, u3, v2},
                 {-4, 24, -2, 30, 0, v2, u1, 1},
                 {-2, 24, 4, 30, u2, v2, u3, 1}},
                "shrunk borders");

    // twice the pixels per unit draws the borders half as wide
    image->Rectangle()->SetSizeDelta({100, 60});
    image->SetPixelsPerUnitMultiplier(2);
    Rebuild();
    const auto vertices = image->GetCanvasRenderer()->Vertices();
    // Vertex 2 is the upper right of the first slice, the inner corner of the lower-left border: 4
    // / 2 = 2 units in from -50 and 8 / 2 = 4 up from -30.
    EXPECT_NEAR(vertices[2].position.x, -48, 1e-4f);
    EXPECT_NEAR(vertices[2].position.y, -26, 1e-4f);
}

TEST_F(ImageTest, AFilledImageShowsThePartItsAmountGives)
{
    auto* image = Make<Image>("filled", {100, 40});
    image->SetSprite(SpriteOf({16, 16, 16, 16})); // texture coordinates 0.25..0.5 by 0.5..1
    image->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        // What the number means depends on the method. In these rows 0 is left and 1 right for
        // Horizontal, 0 is bottom and 1 top for Vertical, and for Radial360 0 is the bottom and 2
        // the top.
        int origin;
        // The share of the rectangle that shows, cutting positions and texture coordinates alike.
        // A quarter from the left is 25 of 100 units, ending at x = -25, and a quarter of the 0.25
        // wide texture range, ending at u = 0.3125.
        float amount;
        bool clockwise;
        // A radial part lists the centre first and then the outline in the direction of the sweep,
        // with each corner it passes. A full amount is the plain quad again, and an amount of 0
        // expects no vertices at all.
        std::vector<Vector2> positions, uvs;
    } cases[] = {
        {FillMethod::Horizontal,
         0,
         0.25f,
         true,
         {{-50, -20}, {-50, 20}, {-25, 20}, {-25, -20}},
         {{0.25f, 0.5f}, {0.25f, 1}, {0.3125f, 1}, {0.3125f, 0.5f}}},
        {FillMethod::Horizontal,
         1,
         0.25f,
         true,
         {{25, -20}, {25, 20}, {50, 20}, {50, -20}},
         {{0.4375f, 0.5f}, {0.4375f, 1}, {0.5f, 1}, {0.5f, 0.5f}}},
        {FillMethod::Vertical,
         0,
         0.5f,
         true,
         {{-50, -20}, {-50, 0}, {50, 0}, {50, -20}},
         {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.5f}}},
        {FillMethod::Vertical,
         1,
         0.5f,
         true,
         {{-50, 0}, {-50, 20}, {50, 20}, {50, 0}},
         {{0.25f, 0.75f}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0.75f}}},
        // a quarter clockwise from the bottom: the lower-left quarter as a fan around the centre
        {FillMethod::Radial360,
         0,
         0.25f,
         true,
         {{0, 0}, {0, -20}, {-50, -20}, {-50, 0}},
         {{0.375f, 0.75f}, {0.375f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.75f}}},
        // half, the other way round from the top: the left half
        {FillMethod::Radial360,
         2,
         0.5f,
         false,
         {{0, 0}, {0, 20}, {-50, 20}, {-50, -20}, {0, -20}},
         {{0.375f, 0.75f}, {0.375f, 1}, {0.25f, 1}, {0.25f, 0.5f}, {0.375f, 0.5f}}},
        {FillMethod::Radial360,
         0,
         1.0f,
         true,
         {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}},
         {{0.25f, 0.5f}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0.5f}}},
        {FillMethod::Horizontal, 0, 0.0f, true, {}, {}},
    };
    // One image goes through all the rows, so each row writes all four settings and nothing is
    // left over from the row before.
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        Rebuild();
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // The number of points is compared first, so the empty lists of the last row do check that
        // nothing is drawn.
        ExpectPoints(Positions(*image->GetCanvasRenderer()), c.positions, what);
        ExpectPoints(TextureCoordinates(*image->GetCanvasRenderer()), c.uvs, what + " uv");
    }
    // the fan's triangles: (centre, 1, 2), (centre, 2, 3), (centre, 3, 4)
    image->SetFillMethod(FillMethod::Radial360);
    // Clockwise is still true from the last row, so this is the right half. It has five vertices
    // like the left half in the table, and a fan of five vertices makes three triangles.
    image->SetFillOrigin(2);
    image->SetFillAmount(0.5f);
    Rebuild();
    const auto indices = image->GetCanvasRenderer()->Indices();
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.end()), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_FALSE(image->GetCanvasRenderer()->IsQuadMesh());
}

TEST_F(ImageTest, ARawImageShowsItsTextureRectangle)
{
    auto texture = Texture::Create(64, 32);
    auto* raw = Make<RawImage>("raw", {100, 40});
    raw->SetTexture(texture);
    // The rectangle is x, y, width and height in texture coordinates, so u runs from 0.5 to 1 and
    // v from 0 to 1: the right half of the texture.
    raw->SetUVRect({0.5f, 0, 0.5f, 1});
    Rebuild();
    ExpectPoints(Positions(*raw->GetCanvasRenderer()), {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}}, "positions");
    ExpectPoints(TextureCoordinates(*raw->GetCanvasRenderer()), {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}, "uv");
    EXPECT_EQ(raw->GetCanvasRenderer()->GetTexture(), texture.get());
    // Each side of the texture is multiplied by the shown share: 64 * 0.5 = 32 wide and 32 * 1 =
    // 32 high. The rectangle has its new size at once, without a rebuild.
    raw->SetNativeSize();
    ExpectNear(raw->Rectangle()->Size(), {32, 32}, "the shown half of the texture");
}
