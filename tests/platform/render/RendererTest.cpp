// The GL ES renderer offscreen: batching, culling and upload counts from its statistics, pixels
// read back, compressed textures on both upload paths, material and global values, copies, and
// reference pictures.
#include "RenderFixture.h"
#include "support/ReferencePicture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/base/Exceptions.h"
#include "platform/render/AstcCodec.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderGlobals.h"

#include <cmath>

using namespace RenderTest;

namespace {

// Compares channel by channel within the given number of 8-bit steps, where 0 demands an exact
// match. The checks are non-fatal, so one call can report several wrong channels and the test
// carries on; `where` tells the calls of one test apart.
void ExpectColorNear(Color32 actual, Color32 expected, int steps, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, steps) << where;
    EXPECT_NEAR(actual.g, expected.g, steps) << where;
    EXPECT_NEAR(actual.b, expected.b, steps) << where;
    EXPECT_NEAR(actual.a, expected.a, steps) << where;
}

} // namespace

// Each case draws one pass and reads the batching from the frame's statistics. A run ends where
// the next item differs in texture, material or clip, while the items and vertices counted stay
// the same however they are grouped.
TEST_F(RendererTest, ConsecutiveItemsSharingMaterialTextureAndClipGoOutAsOneDrawCall)
{
    auto atlas = Checker(8, 8, 2, {255, 0, 0, 255}, {0, 0, 255, 255}, "atlas");
    auto other = Checker(8, 8, 4, {0, 255, 0, 255}, {0, 0, 0, 255}, "other");
    // The copy gets no new value, so the case that uses it expects a second draw call from a
    // different material object alone, not from different values.
    auto tinted = std::make_shared<Material>(*PackagedMaterials::DefaultUI());
    std::vector<std::vector<UIVertex>> quads;
    // The quads run from x = 0 to 116 (5 * 20 + 16), inside the 128 pixel wide target, so nothing
    // is culled and itemsDrawn can equal the number of items.
    for (int i = 0; i < 6; ++i) quads.push_back(Quad(i * 20.0f, 10, 16, 16));

    struct Item {
        const Texture* texture;
        const Material* material;
        std::optional<PixelRect> clip;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        int drawCalls;
    };
    // Only the first two quads, at x 0 to 16 and 20 to 36, are drawn with this clip, and both lie
    // wholly inside it. The clip can therefore split a run but not cull an item.
    const PixelRect clip{0, 0, 64, 96};
    // The alternating case needs three calls although it has two textures: items are drawn in the
    // order given, because later ones blend over earlier ones, and only neighbours are joined.
    const std::vector<Case> cases = {
        {"all share", {{atlas.get(), nullptr, {}}, {atlas.get(), nullptr, {}}, {atlas.get(), nullptr, {}}}, 1},
        {"textures alternate", {{atlas.get(), nullptr, {}}, {other.get(), nullptr, {}}, {atlas.get(), nullptr, {}}}, 3},
        {"a run of two", {{atlas.get(), nullptr, {}}, {atlas.get(), nullptr, {}}, {other.get(), nullptr, {}}}, 2},
        {"a material of its own", {{atlas.get(), nullptr, {}}, {atlas.get(), tinted.get(), {}}}, 2},
        {"a clip of its own",
         {{atlas.get(), nullptr, clip}, {atlas.get(), nullptr, clip}, {atlas.get(), nullptr, {}}},
         2},
    };
    // All cases share the fixture's renderer, so the expected numbers also require the statistics
    // to start again with each frame.
    for (const Case& c : cases) {
        RenderPass pass = PixelPass();
        for (std::size_t i = 0; i < c.items.size(); ++i)
            pass.items.push_back({quads[i], Topology::Quads, c.items[i].material, c.items[i].texture, c.items[i].clip});
        FrameStatistics stats = DrawOne(pass);
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(stats.itemsDrawn, static_cast<int>(c.items.size())) << c.what;
        EXPECT_EQ(stats.verticesSubmitted, static_cast<int64_t>(4 * c.items.size())) << c.what;
    }
}

// The first pass has seven items: three are drawn, three are culled, and the last one, which has
// no vertices, counts as neither. The second pass repeats the check with a viewport smaller than
// the target.
TEST_F(RendererTest, ItemsWhollyOutsideTheirClipOrTheTargetAreCulledAndTheirVerticesNotSent)
{
    const auto inside = Quad(10, 10, 20, 20);
    // It covers -10 to 10 on both axes, so a quarter of its area is visible. Overlap is enough to
    // keep an item, and its four vertices are sent whole rather than cut to the clip.
    const auto partly = Quad(-10, -10, 20, 20);       // half off the lower-left corner
    const auto offTarget = Quad(500, 10, 20, 20);     // a parked list cell, far to the right
    const auto belowClip = Quad(10, 60, 20, 20);      // outside the clip below
    // It spans x 128 to 138 while the target's last pixel column is 127. Sharing an edge covers no
    // pixel, so this counts as outside.
    const auto touchingEdge = Quad(Width, 0, 10, 10); // starts exactly where the target ends
    const PixelRect clip{0, 0, 128, 50};
    // Its top at y = 48 stays under the clip's top at 50. Being triangles, it also shows that a
    // change of topology does not end a run, since one draw call is expected for it and the two
    // quads.
    const std::vector<UIVertex> triangle = {UIVertex::Make({40, 40, 0}, Color32::white(), {}),
                                            UIVertex::Make({50, 40, 0}, Color32::white(), {}),
                                            UIVertex::Make({45, 48, 0}, Color32::white(), {})};
    RenderPass pass = PixelPass();
    // The drawn items share one clip, while two of the culled ones have none. The single draw call
    // therefore holds only if culling comes before the comparison with the previous item.
    pass.items = {{inside, Topology::Quads, nullptr, nullptr, clip},
                  {partly, Topology::Quads, nullptr, nullptr, clip},
                  {offTarget, Topology::Quads, nullptr, nullptr, {}},
                  {belowClip, Topology::Quads, nullptr, nullptr, clip},
                  {touchingEdge, Topology::Quads, nullptr, nullptr, {}},
                  {triangle, Topology::Triangles, nullptr, nullptr, clip},
                  {{}, Topology::Quads, nullptr, nullptr, {}}};
    FrameStatistics stats = DrawOne(pass);
    EXPECT_EQ(stats.itemsCulled, 3);
    EXPECT_EQ(stats.itemsDrawn, 3);
    EXPECT_EQ(stats.verticesSubmitted, 4 + 4 + 3);
    EXPECT_EQ(stats.drawCalls, 1) << "culled items in between do not break the run";

    // Here x counts from the viewport's left edge, since the projection is 64 wide. The quad at x
    // = 70 is beyond it and is culled, although 70 would lie in the viewport if read as a target
    // pixel; the quad at x = 10 is drawn.
    RenderPass viewport = PixelPass();
    viewport.viewport = PixelRect{64, 0, 64, 96};
    viewport.viewProjection = PixelProjection(64, 96);
    const auto right = Quad(70, 10, 10, 10), left = Quad(10, 10, 10, 10);
    viewport.items = {{right, Topology::Quads, nullptr, nullptr, {}}, {left, Topology::Quads, nullptr, nullptr, {}}};
    stats = DrawOne(viewport);
    EXPECT_EQ(stats.itemsCulled, 1) << "outside the viewport's projection";
}

// Follows one texture through its life on the renderer: first upload, unchanged redraw, a write
// without and with Apply, and a sampler change. The steps build on each other, so their order
// matters.
TEST_F(RendererTest, TexturesAreUploadedOnFirstUseAndThenOnlyWhatChangedAfterApply)
{
    auto texture = Checker(64, 64, 8, {255, 255, 255, 255}, {0, 0, 0, 255});
    const auto quad = Quad(0, 0, 64, 64);
    RenderPass pass = PixelPass();
    // Two items use the texture, yet one upload is expected: the first use in the frame serves the
    // second.
    pass.items = {{quad, Topology::Quads, nullptr, texture.get(), {}},
                  {quad, Topology::Quads, nullptr, texture.get(), {}}};

    FrameStatistics stats = DrawOne(pass);
    EXPECT_EQ(stats.textureUploads, 1);
    EXPECT_EQ(stats.texelsUploaded, 64 * 64);
    EXPECT_EQ(DrawOne(pass).textureUploads, 0) << "unchanged";

    // WriteBlock alone changes only the texture's own texels. The renderer takes them up on the
    // next draw after Apply, and then just the 4 by 4 block, 16 texels instead of 4096.
    std::vector<Color32> block(4 * 4, Color32(255, 0, 0, 255));
    texture->WriteBlock(8, 16, 4, 4, block);
    EXPECT_EQ(DrawOne(pass).textureUploads, 0) << "written but not applied";
    texture->Apply();
    stats = DrawOne(pass);
    EXPECT_EQ(stats.textureUploads, 1);
    EXPECT_EQ(stats.texelsUploaded, 16) << "only the changed block";
    // The quad shows 64 texels on 64 pixels, so pixel (9, 17) is texel (9, 17), inside the block
    // at x 8 to 11 and y 16 to 19. Pixel and texel centres coincide, which allows a tolerance of
    // 0.
    ExpectColorNear(PixelAt(renderer->ReadFrame(), 9, 17), {255, 0, 0, 255}, 0, "the block drawn");

    texture->SetWrapMode(TextureWrapMode::Clamp); // a sampler change is not an upload
    EXPECT_EQ(DrawOne(pass).textureUploads, 0);
}

TEST_F(RendererTest, QuadsDrawTheirTextureTimesVertexColourClippedAndBlended)
{
    // With cells of one texel, (0, 0) has an even sum and takes the second colour, green, and (1,
    // 0) takes white. Each texel fills 32 by 32 pixels, and point filtering keeps the neighbours
    // from mixing at the sampled places.
    auto texture = Checker(2, 2, 1, {255, 255, 255, 255}, {0, 255, 0, 255});
    texture->SetFilter(TextureFilter::Point);
    const auto textured = Quad(0, 0, 64, 64);
    const auto tinted = Quad(64, 0, 64, 64, {255, 128, 0, 255});
    const auto translucent = Quad(0, 64, 128, 32, {0, 0, 255, 128});
    // Lies exactly over the tinted quad and is drawn after it. Where the clip cuts it away, at
    // (110, 40), the tinted quad must still show.
    const auto clipped = Quad(64, 0, 64, 64, {255, 0, 255, 255});
    RenderPass pass = PixelPass({1, 1, 1, 1});
    pass.items = {{textured, Topology::Quads, nullptr, texture.get(), {}},
                  {tinted, Topology::Quads, nullptr, nullptr, {}},
                  {translucent, Topology::Quads, nullptr, nullptr, {}},
                  {clipped, Topology::Quads, nullptr, nullptr, PixelRect{100, 0, 28, 30}}};
    DrawOne(pass);
    RgbaImage frame = renderer->ReadFrame();
    ExpectColorNear(PixelAt(frame, 10, 10), {0, 255, 0, 255}, 1, "texel (0, 0) is green");
    ExpectColorNear(PixelAt(frame, 40, 10), {255, 255, 255, 255}, 1, "texel (1, 0) is white");
    ExpectColorNear(PixelAt(frame, 80, 10), {255, 128, 0, 255}, 1, "the vertex colour");
    ExpectColorNear(PixelAt(frame, 110, 10), {255, 0, 255, 255}, 1, "inside the clip");
    ExpectColorNear(PixelAt(frame, 110, 40), {255, 128, 0, 255}, 1, "outside the clip");
    // Alpha 128 leaves 127/255 of the white in red and green. The frame's alpha must stay 255;
    // blending alpha with the same factors as the colour would leave about 191.
    ExpectColorNear(PixelAt(frame, 10, 80), {127, 127, 255, 255}, 2, "half blue over white, still opaque");
}

// Draws one compressed texture through both upload paths and holds each result against the texels
// the texture itself decodes.
TEST_F(RendererTest, ACompressedTextureDrawsTheSameAsBlocksAndDecodedForTheDriver)
{
    auto texture = Texture::Create(32, 32, TextureFormat::RGBA32, false, "atlas");
    std::vector<Color32> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texels[y * 32 + x] = {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128, 255};
    texture->WriteBlock(0, 0, 32, 32, texels);
    texture->Compress(false);
    texture->SetFilter(TextureFilter::Point);
    // Compression loses detail, so the expected picture is read back after Compress. Comparing
    // with the original ramp would measure the codec's loss and not the upload.
    const std::vector<Color32> decoded = texture->ReadTexels();
    const auto quad = Quad(0, 0, 32, 32);
    RenderPass pass = PixelPass();
    pass.items = {{quad, Topology::Quads, nullptr, texture.get(), {}}};

    for (bool asBlocks : {true, false}) {
        // A new renderer for each path has not seen the texture yet, so the upload happens again
        // and goes the way just chosen. Its 32 by 32 frame gives one pixel to each texel.
        auto own = GlesRenderer::CreateOffscreen(32, 32);
        own->SetAstcUploadAsBlocks(asBlocks);
        pass.viewProjection = PixelProjection(32, 32);
        own->BeginFrame();
        own->Draw(pass);
        FrameStatistics stats = own->EndFrame();
        EXPECT_EQ(stats.textureUploads, 1);
        RgbaImage frame = own->ReadFrame();
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Image rows count from the top and texel rows from the bottom, hence 31 - y.
                Color32 drawn = frame.At(x, 31 - y), expected = decoded[y * 32 + x];
                // Keeps the largest colour difference of the frame, so a bad path fails once
                // instead of up to 1024 times. Alpha is not compared.
                worst = std::max({worst, std::abs(drawn.r - expected.r), std::abs(drawn.g - expected.g),
                                  std::abs(drawn.b - expected.b)});
            }
        EXPECT_LE(worst, 1) << (asBlocks ? "blocks to the driver" : "decoded before upload");
    }
    EXPECT_TRUE(renderer->DriverTakesAstc()) << "Mesa's llvmpipe takes ASTC; the blocks path above used it";
}

TEST_F(RendererTest, UnsetValuesReadTheGlobalsAndTheMaskDrawsTheBlurredSceneBehindItsTint)
{
    // The globals are static and outlast a test, so they are cleared before the first draw, which
    // relies on `_blurTexture` being unset, and again at the end for the tests that follow.
    ShaderGlobals::Clear();
    auto mask = std::make_shared<Material>(*PackagedMaterials::Find("UnlitBlur"));
    // With alpha 0.75 a quarter of what lies behind remains: 255 * 0.25 is about 64, the value
    // expected in all three steps.
    mask->SetMainColor(Color(0, 0, 0, 0.75f));
    const auto whole = Quad(0, 0, Width, Height);
    RenderPass pass = PixelPass({1, 1, 1, 1});
    pass.items = {{whole, Topology::Quads, mask.get(), nullptr, {}}};

    // no blurred scene yet: a plain 75 % black over white
    DrawOne(pass);
    ExpectColorNear(PixelAt(renderer->ReadFrame(), 5, 5), {64, 64, 64, 255}, 2, "plain tint");

    // a blurred scene published as the global texture shows through at a quarter
    auto blurred = RenderTarget::Create({Width / 2, Height / 2, true, 0}, "tmpBlurRT2");
    // A pass without items still clears its target, which is enough to make a texture of one
    // colour. It is drawn outside BeginFrame and EndFrame.
    RenderPass fill;
    fill.target = blurred.get();
    fill.clearColor = true;
    fill.clearColorValue = {1, 0, 0, 1};
    renderer->Draw(fill);
    ShaderGlobals::SetTexture("_blurTexture", blurred);
    DrawOne(pass);
    // Green and blue are 0 although the frame was cleared to white: the mask covers the frame with
    // the blurred scene instead of blending over what is there.
    ExpectColorNear(PixelAt(renderer->ReadFrame(), 5, 5), {64, 0, 0, 255}, 2, "a quarter of red behind the tint");

    // the material's own value wins over the global one
    auto green = RenderTarget::Create({4, 4, true, 0});
    // The red texture stays set as the global, so a green result can only come from the material's
    // own value.
    fill.target = green.get();
    fill.clearColorValue = {0, 1, 0, 1};
    renderer->Draw(fill);
    mask->SetTexture("_blurTexture", green);
    DrawOne(pass);
    ExpectColorNear(PixelAt(renderer->ReadFrame(), 5, 5), {0, 64, 0, 255}, 2, "the material's texture");
    ShaderGlobals::Clear();
}

TEST_F(RendererTest, ACopyThroughAMaterialFillsTheWholeDestination)
{
    auto texture = Checker(4, 4, 2, {255, 0, 0, 255}, {0, 0, 255, 255});
    texture->SetFilter(TextureFilter::Point);
    auto target = RenderTarget::Create({16, 16, false, 0}, "copy");
    renderer->BeginFrame();
    renderer->Copy(*texture, target.get());
    const FrameStatistics& stats = renderer->EndFrame();
    EXPECT_EQ(stats.copies, 1);
    EXPECT_EQ(stats.drawCalls, 1);
    RgbaImage copied = renderer->ReadTarget(*target);
    // The copied image counts rows from the top, so row 15 is the bottom one. A result with the
    // rows reversed would show red here, from texel (0, 3).
    ExpectColorNear(copied.At(0, 15), {0, 0, 255, 255}, 0, "texel (0, 0) at the bottom left");
    ExpectColorNear(copied.At(15, 15), {255, 0, 0, 255}, 0, "texel (3, 0)");
    // Reading a texture while drawing into it is undefined in GL, so the renderer refuses a copy
    // onto itself.
    EXPECT_THROW(renderer->Copy(*target, target.get()), InvalidOperationException);
}

TEST_F(RendererTest, ADestroyedTextureDrawsAsTheFallbackInsteadOfFailing)
{
    auto texture = Checker(4, 4, 2, {255, 0, 0, 255}, {0, 0, 255, 255});
    const auto quad = Quad(0, 0, Width, Height, {0, 255, 255, 255});
    RenderPass pass = PixelPass();
    pass.items = {{quad, Topology::Quads, nullptr, texture.get(), {}}};
    // Draws once first, so that the texture is already uploaded when it is destroyed.
    DrawOne(pass);
    // The shared_ptr still holds the object, so the raw pointer in the pass stays valid and the
    // renderer can see that the texture is destroyed.
    DestroyImmediate(texture.get());
    FrameStatistics stats = DrawOne(pass);
    EXPECT_EQ(stats.drawCalls, 1);
    // The checker's blue texel times cyan would give pure blue here, so cyan proves that the old
    // upload is no longer drawn.
    ExpectColorNear(PixelAt(renderer->ReadFrame(), 3, 3), {0, 255, 255, 255}, 0, "white texture times the colour");
}

// --- reference pictures: looked at, committed beside the test, compared with a tolerance

TEST_F(RendererTest, TexturedQuadsMatchTheirReferencePicture)
{
    // The scene owns the textures that the pass points to, so it has to live until the drawing is
    // done.
    TexturedQuadsScene scene;
    DrawOne(scene.Pass());
    EXPECT_TRUE(TestSupport::MatchesReference(renderer->ReadFrame(), ReferencePath("textured_quads.png")));
}

TEST_F(RendererTest, ClippedAndBlendedItemsMatchTheirReferencePicture)
{
    // a scrolling list: rows clipped by its viewport, translucent panels over them
    RenderPass pass = PixelPass({0.95f, 0.95f, 0.95f, 1});
    std::vector<std::vector<UIVertex>> rows;
    // Rows start at y = -8, 12, 32, 52, 72 and 92. Against the clip from 12 to 82, the first and
    // last fall wholly outside, the second begins exactly on the edge, and the fifth is cut at 82.
    for (int i = 0; i < 6; ++i)
        rows.push_back(Quad(16, -8.0f + i * 20, 64, 16,
                            {static_cast<uint8_t>(40 * i), 120, static_cast<uint8_t>(240 - 40 * i), 255}));
    const PixelRect viewport{16, 12, 64, 70};
    for (const auto& row : rows) pass.items.push_back({row, Topology::Quads, nullptr, nullptr, viewport});
    const auto red = Quad(60, 30, 50, 40, {255, 0, 0, 160});
    const auto green = Quad(80, 10, 40, 60, {0, 200, 0, 100});
    const auto blue = Quad(40, 50, 70, 30, {0, 0, 255, 64});
    pass.items.push_back({red, Topology::Quads, nullptr, nullptr, {}});
    pass.items.push_back({green, Topology::Quads, nullptr, nullptr, {}});
    pass.items.push_back({blue, Topology::Quads, nullptr, nullptr, {}});
    FrameStatistics stats = DrawOne(pass);
    // One call for the rows under their clip and one for the three panels without a clip. The
    // panels overlap, so they must blend in their order even within one call.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_TRUE(TestSupport::MatchesReference(renderer->ReadFrame(), ReferencePath("clipped_and_blended.png")));
}
