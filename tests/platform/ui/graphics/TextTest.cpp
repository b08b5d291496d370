// The text component from data: the quad policy through its mesh, pixels to units and pixel
// snapping, colours, an equal text that changes nothing, the lines of the current text before the
// rebuild, preferred sizes through a size fitter, the atlas texture with its repacks, and the
// text-mesh text in the world.
#include "GraphicsFixture.h"

#include "platform/font/Font.h"
#include "platform/font/GlyphAtlas.h"
#include "platform/font/TextGenerator.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/graphics/TextMesh.h"
#include "platform/ui/layout/ContentSizeFitter.h"

#include <cmath>

using namespace GraphicsTest;
using Engine::GeneratedLine;
using Engine::GlyphQuad;
using Engine::Texture;
using Engine::UI::Text;

namespace {

// Counted in code units, the opening tag takes 4 to 13, "here" 14 to 17 and the closing tag 18 to
// 21; the spaces are 3, 6 (inside the tag) and 22. The character lists of the first test are read
// off these places, so any edit here shifts them.
constexpr char16_t Link[] = u"超链接 <a href=x>here</a> 文字";

class TextTest : public GraphicsLoopTest {
protected:
    Text* MakeText(std::u16string content, Vector2 size, int fontSize = 30)
    {
        auto* text = Make<Text>("text", size);
        text->SetFontSize(fontSize);
        text->SetText16(std::move(content));
        return text;
    }
    static std::vector<int> QuadCharacters(Text& text)
    {
        std::vector<int> characters;
        for (const GlyphQuad& quad : text.CachedGenerator().Quads()) characters.push_back(quad.Character);
        return characters;
    }
    // Asks the text itself rather than its cached generator, so it may be called before a frame
    // has rebuilt the mesh.
    static std::vector<int> LineStarts(Text& text)
    {
        std::vector<int> starts;
        for (const GeneratedLine& line : text.Lines()) starts.push_back(line.FirstCharacter);
        return starts;
    }
};

// The mesh holds the generator's quads in order, each corner divided by the scale factor.
void ExpectMeshIsQuads(Text& text, float pixelsPerUnit, const std::string& what)
{
    const std::vector<GlyphQuad>& quads = text.CachedGenerator().Quads();
    const CanvasRenderer& renderer = *text.GetCanvasRenderer();
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop below from
    // reading past the vertices.
    ASSERT_EQ(renderer.VertexCount(), int(quads.size()) * 4) << what;
    EXPECT_TRUE(renderer.IsQuadMesh()) << what;
    for (size_t q = 0; q < quads.size(); ++q) {
        for (int k = 0; k < 4; ++k) {
            // Corner k of quad q is vertex q * 4 + k, so corner 1 of quad 2 is vertex 9.
            const UIVertex& v = renderer.Vertices()[q * 4 + size_t(k)];
            // The generator works in pixels and the mesh in canvas units: at a scale factor of 2,
            // a corner at pixel 60 belongs at 30. Texture coordinates and colours are compared
            // unscaled.
            ExpectNear(Vector2{v.position.x, v.position.y}, quads[q].Position[k] / pixelsPerUnit,
                       what + ", quad " + std::to_string(q));
            ExpectNear(Vector2{v.uv0.x, v.uv0.y}, quads[q].Uv[k], what + ", uv of quad " + std::to_string(q));
            EXPECT_EQ(v.color, quads[q].Colors[k]) << what;
        }
    }
}

} // namespace

TEST_F(TextTest, TheMeshHasAQuadForEveryCodeUnitButTagsAndSpacesInTextOrder)
{
    struct Case {
        float scaleFactor;
        bool richText;
        std::vector<int> characters;
    } cases[] = {
        {1.0f, true, {0, 1, 2, 14, 15, 16, 17, 23, 24}},
        {2.0f, true, {0, 1, 2, 14, 15, 16, 17, 23, 24}},
        {1.0f, false, {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24}},
    };
    // One text goes through all the cases, so each change of scale or rich text must bring a new
    // layout by itself. The last case also goes back from scale 2 to 1.
    Text* text = MakeText(Link, {600, 100});
    for (const Case& c : cases) {
        const std::string what = "scale " + std::to_string(c.scaleFactor) + (c.richText ? ", rich" : ", plain");
        canvas->SetScaleFactor(c.scaleFactor);
        text->SetRichText(c.richText);
        Frame();
        EXPECT_EQ(QuadCharacters(*text), c.characters) << what;
        ExpectMeshIsQuads(*text, c.scaleFactor, what);
        // one line, left to right, inside the rectangle's local space (pivot at the centre)
        const auto& vertices = text->GetCanvasRenderer()->Vertices();
        for (size_t q = 1; q < vertices.size() / 4; ++q)
            EXPECT_GT(vertices[q * 4].position.x, vertices[(q - 1) * 4].position.x) << what;
        // A 600 x 100 rectangle around its pivot spans x -300..300 and y -50..50; the first vertex
        // may not lie left of it or above it.
        EXPECT_GE(vertices.front().position.x, -300.0f) << what;
        EXPECT_LE(vertices.front().position.y, 50.0f) << what;
    }
}

TEST_F(TextTest, VerticesTakeTheTextsColourAndColourTagsAndSnapTogetherOntoPixels)
{
    Text* text = MakeText(u"白<color=#FF000080>红</color>", {200, 60});
    text->SetColor({0.5f, 0.7f, 0.0f, 1.0f});
    Frame();
    const auto& vertices = text->GetCanvasRenderer()->Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    for (int k = 0; k < 4; ++k) {
        // 0.5 * 255 = 127.5 becomes 128, and 0.7f * 255, just under 178.5, becomes 178.
        EXPECT_EQ(vertices[size_t(k)].color, (Color32{128, 178, 0, 255}));
        // The tag's colour replaces the text's instead of being multiplied with it, which would
        // give a red of 128. Its alpha 0x80 is 128.
        EXPECT_EQ(vertices[size_t(4 + k)].color, (Color32{255, 0, 0, 128}));
    }

    // off whole pixels, a snapping canvas moves the whole text by the first vertex's offset
    std::vector<Vector2> unsnapped = Positions(*text->GetCanvasRenderer());
    text->Rectangle()->SetAnchoredPosition({0.3f, 0.2f});
    canvas->SetPixelPerfect(true);
    // Snapping happens while the mesh is made, so a new mesh is asked for outright instead of
    // counting on the move to cause one.
    text->SetMeshDirty();
    Frame();
    std::vector<Vector2> snapped = Positions(*text->GetCanvasRenderer());
    ASSERT_EQ(snapped.size(), unsnapped.size());
    const Vector2 offset = snapped[0] - unsnapped[0];
    // Without this check the loop below would also pass if nothing had snapped, with an offset of
    // zero.
    EXPECT_GT(std::abs(offset.x) + std::abs(offset.y), 1e-3f);
    for (size_t i = 0; i < snapped.size(); ++i)
        ExpectNear(snapped[i] - unsnapped[i], offset, "vertex " + std::to_string(i));
    // Only the first vertex has to land on whole pixels. The others keep their distance from it
    // and may fall between pixels.
    const Vector3 world = text->GetTransform()->LocalToWorldMatrix().MultiplyPoint({snapped[0].x, snapped[0].y, 0});
    EXPECT_NEAR(world.x, std::round(world.x), 1e-3f);
    EXPECT_NEAR(world.y, std::round(world.y), 1e-3f);
}

TEST_F(TextTest, AnEqualTextChangesNothingAndTheLinesDescribeTheTextBeforeTheRebuild)
{
    // At font size 30 these characters are 30 wide: three take 90 of the 100 units and a fourth
    // would need 120, hence the line starts 0, 3, 6 further down.
    Text* text = MakeText(u"一二三", {100, 300});
    Frame();
    const uint64_t revision = text->GetCanvasRenderer()->MeshRevision();
    text->SetText("一二三");
    // Checked before the frame, which would clear the flag and hide a needless rebuild.
    EXPECT_FALSE(text->IsMeshDirty());
    Frame();
    EXPECT_EQ(text->GetCanvasRenderer()->MeshRevision(), revision);

    // read right after the change, in the same frame: the lines are those of the new text
    text->SetText16(u"一二三四五六七");
    EXPECT_EQ(LineStarts(*text), (std::vector<int>{0, 3, 6}));
    text->Rectangle()->SetSizeDelta({60, 300});
    // A new width alone also renews the lines without a frame. Two characters fill the 60 units
    // exactly and still fit.
    EXPECT_EQ(LineStarts(*text), (std::vector<int>{0, 2, 4, 6}));
    Frame();
    EXPECT_EQ(text->GetCanvasRenderer()->VertexCount(), 7 * 4);
    EXPECT_EQ(LineStarts(*text), (std::vector<int>{0, 2, 4, 6}));
}

TEST_F(TextTest, ASizeFitterTakesTheWidestLineAndTheWrappedHeight)
{
    Text* text = MakeText(u"超链接 here 文字", {50, 50});
    auto* fitter = text->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>();
    fitter->SetHorizontalFit(Engine::UI::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::UI::FitMode::PreferredSize);
    Frame();
    EXPECT_EQ(text->Lines().size(), 1u) << "at its preferred width the text needs no wrap";
    const float oneLine = text->Rectangle()->Size().y;
    EXPECT_NEAR(oneLine, text->Lines()[0].Height, 1e-3f);

    // With the width no longer fitted, the 100 set next survives the frame and forces the wrap,
    // while the height still follows the text.
    fitter->SetHorizontalFit(Engine::UI::FitMode::Unconstrained);
    text->Rectangle()->SetSizeDelta({100, 50});
    Frame();
    const std::vector<GeneratedLine>& lines = text->Lines();
    ASSERT_EQ(lines.size(), 3u);
    // y points up, so the bottom of a line is its Top less its Height; the block runs from the
    // first top to the last bottom.
    EXPECT_NEAR(text->Rectangle()->Size().y, lines.front().Top - (lines.back().Top - lines.back().Height), 1e-3f);
    EXPECT_NEAR(text->Rectangle()->Size().y, 3 * oneLine, 1e-2f);

    canvas->SetScaleFactor(2.0f);
    Frame();
    // The tolerance is far wider than before because text laid out at twice the pixel size need
    // not measure exactly twice as much.
    EXPECT_NEAR(text->Rectangle()->Size().y, 3 * oneLine, 1.0f) << "the rectangle's units do not depend on the scale";
}

TEST_F(TextTest, TheAtlasTextureHoldsTheCoverageAndIsUploadedOnlyWhenTheAtlasChanged)
{
    // a size of its own, so that the atlas starts empty at its smallest
    constexpr int size = 37;
    Text* first = MakeText(u"一", {400, 400}, size);
    Frame();
    auto texture = std::dynamic_pointer_cast<Texture>(first->GetMainTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(first->GetCanvasRenderer()->GetTexture(), texture.get());
    Engine::GlyphAtlas& atlas = *first->CachedGenerator().Atlas();
    // Texels are white with the atlas's coverage as alpha, in the same order as the atlas's
    // pixels. The sizes are compared first so that the index stays in range, and mismatches are
    // counted to give one failure instead of thousands.
    auto expectTexelsMatch = [&](const Texture& t, const std::string& what) {
        ASSERT_EQ(t.Width(), atlas.Width()) << what;
        ASSERT_EQ(t.Height(), atlas.Height()) << what;
        std::span<const Color32> texels = t.StoredTexels();
        size_t mismatches = 0;
        for (size_t i = 0; i < texels.size(); ++i)
            if (texels[i] != Color32(255, 255, 255, atlas.Pixels()[i])) ++mismatches;
        EXPECT_EQ(mismatches, 0u) << what;
    };
    expectTexelsMatch(*texture, "the first glyph");

    const uint64_t uploaded = texture->Revision();
    // A new colour changes the vertices but needs no new glyph.
    first->SetColor({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(texture->Revision(), uploaded) << "a new layout of known glyphs uploads nothing";

    Text* second = MakeText(u"二", {400, 400}, size);
    second->Rectangle()->SetAnchoredPosition({0, -100});
    Frame();
    EXPECT_EQ(second->GetMainTexture(), first->GetMainTexture()) << "one texture per atlas";
    EXPECT_GT(texture->Revision(), uploaded);
    expectTexelsMatch(*texture, "a second glyph");

    // enough new glyphs of the same size outgrow the atlas: it is packed anew, and the first
    // text, whose texture coordinates moved, makes a new mesh from the new places
    std::u16string many;
    // 200 consecutive characters, U+4E10 to U+4ED7. The first text's 一 is U+4E00 and so not among
    // them: its glyph has to survive the repack on that text's own account.
    for (char16_t c = 0x4E10; c < 0x4E10 + 200; ++c) many += c;
    const uint64_t repacks = atlas.RebuildCount();
    second->SetText16(many);
    // Only a rebuild, not a whole frame, so that the first text's dirty flag can be seen before
    // the next frame uses it up.
    Rebuild();
    ASSERT_GT(atlas.RebuildCount(), repacks);
    EXPECT_TRUE(first->IsMeshDirty()) << "the repack asks for a new mesh";
    Frame();
    ExpectMeshIsQuads(*first, 1.0f, "after the repack");
    // Fetched again, since the grown atlas may have a different texture from the one held above.
    auto grown = std::dynamic_pointer_cast<Texture>(first->GetMainTexture());
    EXPECT_EQ(first->GetCanvasRenderer()->GetTexture(), grown.get());
    expectTexelsMatch(*grown, "after the repack");
}

TEST_F(TextTest, ATextWithoutAFontDrawsNothingAndTheDefaultFontIsNotoSansCjk)
{
    Text* text = MakeText(u"字", {100, 100});
    ASSERT_NE(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetFont()->FamilyName(), "Noto Sans CJK SC");
    Frame();
    EXPECT_EQ(text->GetCanvasRenderer()->VertexCount(), 4);
    // The font goes after a glyph has been drawn, so the zeros below show that the old mesh and
    // lines are dropped, not merely never made.
    text->SetFont(nullptr);
    Frame();
    EXPECT_EQ(text->GetCanvasRenderer()->VertexCount(), 0);
    EXPECT_TRUE(text->Lines().empty());
    EXPECT_EQ(text->PreferredSize(0), 0.0f);
}

TEST_F(TextTest, ATextMeshIsDrawnInTheWorldInItsColourByTheCamerasOfItsLayer)
{
    SceneObject* object = SceneObject::Create("label");
    object->SetLayer(5);
    object->GetTransform()->SetLocalPosition({10, 0, 5});
    object->GetTransform()->SetLocalScale({2, 2, 2});
    auto* label = object->AttachComponent<Engine::UI::TextMesh>();
    label->SetText("99");
    label->SetColor({1, 0, 0, 1});

    Engine::DrawList list;
    // No frame has run since the label was made, so its vertices have to be ready on demand.
    Engine::UI::TextMesh::AppendDrawItems(list);
    ASSERT_EQ(list.sceneItems.size(), 1u);
    const Engine::SceneItem& item = list.sceneItems[0];
    EXPECT_EQ(item.layer, 5);
    EXPECT_EQ(item.item.topology, Engine::Topology::Quads);
    EXPECT_EQ(item.item.mainTexture, label->GetTexture().get());
    const std::vector<UIVertex>& local = label->LocalVertices();
    ASSERT_EQ(item.item.vertices.size(), 8u);
    for (size_t i = 0; i < local.size(); ++i) {
        const UIVertex& world = item.item.vertices[i];
        // Scale comes before position: a local x of 0.5 lands at 10 + 2 * 0.5 = 11. The depth
        // stays at the object's 5 because the glyphs are flat.
        ExpectNear(world.position, Vector3{10 + 2 * local[i].position.x, 2 * local[i].position.y, 5}, "vertex");
        EXPECT_EQ(world.color, (Color32{255, 0, 0, 255}));
    }
    // the middle-centre block sits around the object: one unit per ten atlas pixels
    float minX = 1e9f, maxX = -1e9f;
    for (const UIVertex& v : local) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    // The sum is twice the block's centre, so the centre may be off by 0.1 at most.
    EXPECT_NEAR(minX + maxX, 0.0f, 0.2f);
    // Two digits of less than 14 pixels each, at a tenth of a unit per pixel, stay under 2.8
    // units.
    EXPECT_LT(maxX - minX, 14 * 0.1f * 2);

    label->SetEnabled(false);
    // Drawing items are appended, so the earlier one would otherwise still be counted. The
    // reference item points into this list and must not be used from here on.
    list.Clear();
    Engine::UI::TextMesh::AppendDrawItems(list);
    EXPECT_TRUE(list.sceneItems.empty()) << "a disabled text mesh is not drawn";
}
