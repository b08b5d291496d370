// Canvases drawn by the GL ES renderer offscreen, checked from the renderer's counts and a few
// pixels: graphics that share material and texture go out in one draw call, culled and parked
// graphics submit no vertices, textures go up only when they changed, masks clip with the
// scissor, alpha fades, and a canvas seen through a camera draws for that camera.
#include "GraphicsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/CanvasDrawing.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/graphics/UIFrameRenderer.h"

using namespace GraphicsTest;
using Engine::FrameStatistics;
using Engine::Material;
using Engine::RgbaImage;
using Engine::Sprite;
using Engine::Texture;
using Engine::UI::CanvasFrameCounts;
using Engine::UI::Image;
using Engine::UI::RectMask;
using Engine::UI::UIFrameRenderer;

class DrawingTest : public GraphicsLoopTest {
protected:
    std::unique_ptr<UIFrameRenderer> ui = UIFrameRenderer::CreateOffscreen(ScreenWidth, ScreenHeight);
    std::shared_ptr<Texture> atlas = Texture::Create(64, 64, Engine::TextureFormat::RGBA32, false, "atlas");

    void SetUp() override
    {
        GraphicsLoopTest::SetUp();
        atlas->Fill(Color32::white());
        atlas->Apply();
    }
    // An image of the size at a position (its centre, from the canvas's centre).
    Image* MakeImage(const std::string& name, Vector2 position, Vector2 size, UIRectangle* parent = nullptr)
    {
        auto* image = Make<Image>(name, size, parent);
        image->Rectangle()->SetAnchoredPosition(position);
        return image;
    }
    // The frame's pixel at (x, y) counted from the bottom left.
    static Color32 PixelAt(const RgbaImage& frame, int x, int y) { return frame.At(x, frame.height - 1 - y); }
};

TEST_F(DrawingTest, ConsecutiveGraphicsThatShareMaterialAndTextureGoOutInOneDrawCall)
{
    auto tinted = std::make_shared<Material>(*Engine::PackagedMaterials::DefaultUI());
    auto other = Texture::Create(8, 8);
    struct Case {
        std::string sequence; // per image: A default material, B the tinted one, T the other texture
        int drawCalls;
    } cases[] = {{"AAAAAA", 1}, {"AABABB", 4}, {"ABABAB", 6}, {"AATAAT", 4}, {"BBBBTT", 2}};
    for (const Case& c : cases) {
        std::vector<SceneObject*> made;
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            Image* image = MakeImage("image" + std::to_string(i), {-150.0f + 60.0f * i, 0}, {50, 50});
            // every image a different cell of the same atlas
            image->SetSprite(Sprite::Create(atlas, {8.0f * i, 0, 8, 8}, {0.5f, 0.5f}));
            if (c.sequence[i] == 'B') image->SetMaterial(tinted);
            if (c.sequence[i] == 'T') image->SetSprite(Sprite::Create(other, {0, 0, 8, 8}, {0.5f, 0.5f}));
            made.push_back(image->Owner());
        }
        const FrameStatistics stats = ui->RenderNow();
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.sequence;
        EXPECT_EQ(stats.itemsDrawn, 6) << c.sequence;
        EXPECT_EQ(stats.verticesSubmitted, 24) << c.sequence;
        for (SceneObject* object : made) Engine::DestroyImmediate(object);
    }
}

TEST_F(DrawingTest, CulledAndParkedGraphicsSubmitNoVertices)
{
    auto* mask = Make<RectMask>("viewport", {100, 100});
    MakeImage("inside", {0, 0}, {40, 40}, mask->Rectangle());
    MakeImage("clipped away", {200, 0}, {40, 40}, mask->Rectangle());
    MakeImage("parked", {-100000, -100000}, {40, 40});
    Image* visible = MakeImage("visible", {0, 200}, {40, 40});
    Image* faded = MakeImage("faded", {0, -200}, {40, 40});
    Frame();
    faded->GetCanvasRenderer()->SetAlpha(0);

    const FrameStatistics stats = ui->RenderNow();
    EXPECT_EQ(stats.verticesSubmitted, 8) << "only the two visible quads";
    EXPECT_EQ(stats.itemsDrawn, 2);
    const CanvasFrameCounts& counts = ui->LastCanvasCounts();
    EXPECT_EQ(counts.graphicsDrawn, 2);
    EXPECT_EQ(counts.graphicsCulled, 1);
    EXPECT_EQ(counts.graphicsOffView, 1);
    EXPECT_EQ(counts.graphicsHidden, 1);
    EXPECT_EQ(stats.drawCalls, 2) << "the masked image has a scissor of its own";

    // destroyed after this frame's walk, before it is drawn: the walk still stands, the image goes
    Engine::DestroyImmediate(visible->Owner());
    ui->Hook().RenderNow();
    EXPECT_EQ(ui->LastFrame().verticesSubmitted, 4);
}

TEST_F(DrawingTest, OnlyTexturesThatChangedAreUploaded)
{
    Image* image = MakeImage("image", {0, 0}, {64, 64});
    image->SetSprite(Sprite::Create(atlas, {0, 0, 64, 64}, {0.5f, 0.5f}));
    FrameStatistics stats = ui->RenderNow();
    EXPECT_EQ(stats.textureUploads, 1);
    EXPECT_EQ(stats.texelsUploaded, 64 * 64);

    Frame();
    EXPECT_EQ(ui->LastFrame().textureUploads, 0) << "nothing changed";

    std::vector<Color32> block(4 * 2, Color32{255, 0, 0, 255});
    atlas->WriteBlock(10, 20, 4, 2, block);
    atlas->Apply();
    Frame();
    EXPECT_EQ(ui->LastFrame().textureUploads, 1);
    EXPECT_EQ(ui->LastFrame().texelsUploaded, 8) << "the changed block alone";
}

TEST_F(DrawingTest, MasksClipWithTheScissorAndAlphaFades)
{
    // a mask of 100 x 100 at the screen's centre over a wider white image, and a faded image
    auto* mask = Make<RectMask>("viewport", {100, 100});
    Image* wide = MakeImage("wide", {0, 0}, {300, 40}, mask->Rectangle());
    wide->SetColor({1, 0, 0, 1});
    Image* faded = MakeImage("faded", {0, 200}, {40, 40});
    faded->GetCanvasRenderer();
    Frame();
    faded->GetCanvasRenderer()->SetAlpha(0.5f);
    ui->RenderNow();
    const RgbaImage frame = ui->ReadFrame();

    EXPECT_EQ(PixelAt(frame, 180, 320), (Color32{255, 0, 0, 255})) << "inside the mask";
    EXPECT_EQ(PixelAt(frame, 229, 320), (Color32{255, 0, 0, 255})) << "the mask's last column";
    EXPECT_EQ(PixelAt(frame, 231, 320), (Color32{0, 0, 0, 255})) << "past the mask's edge";
    EXPECT_EQ(PixelAt(frame, 100, 320), (Color32{0, 0, 0, 255})) << "left of the mask";
    const Color32 half = PixelAt(frame, 180, 520);
    EXPECT_NEAR(half.r, 128, 1) << "white at half alpha over black";
}

TEST_F(DrawingTest, ACanvasThroughACameraDrawsForThatCameraAndItsLayers)
{
    auto* camera = SceneObject::Create("UICamera")->AttachComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(320); // one world unit per pixel at 360 x 640
    camera->SetPosition({0, 0, -10});
    camera->SetBackgroundColor({0, 0, 0.5f, 1});
    camera->SetCullingMask(1 << 5);
    canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);

    Image* seen = MakeImage("seen", {-60, 0}, {40, 40});
    seen->SetColor({0, 1, 0, 1});
    seen->Owner()->SetLayer(5);
    Image* unseen = MakeImage("unseen", {60, 0}, {40, 40});
    unseen->SetColor({1, 0, 0, 1});
    unseen->Owner()->SetLayer(0);
    ui->RenderNow();
    const RgbaImage frame = ui->ReadFrame();

    EXPECT_EQ(PixelAt(frame, 120, 320), (Color32{0, 255, 0, 255})) << "on the UI layer";
    EXPECT_EQ(PixelAt(frame, 240, 320), (Color32{0, 0, 128, 255})) << "not in the camera's culling mask";
    EXPECT_EQ(ui->LastCanvasCounts().graphicsDrawn, 2) << "both handed to the pipeline, which culls by layer";
}
