// The layer tree rendered offscreen at the device's screen size (the emulated phone shrunk to a
// third, 360 x 800, to keep llvmpipe quick): a window on the first layer over the main camera's
// scene, the same under its shown mask with the blur on, and hidden again; and a window of the
// tips layer over a window of the first layer. What can be told from the pixels is checked from
// them (the blur's evening out as a drop of local variance), the rest against reference pictures.
#include "ShellFixture.h"

#include "platform/render/RgbaImage.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "support/ReferencePicture.h"

#include <cmath>
#include <cstdlib>

using namespace ShellTest;
using Engine::Color32;
using Engine::RgbaImage;
using Engine::UI::Image;
using Engine::UI::UIFrameRenderer;

namespace {

// A rectangle of frame pixels counted from the bottom left.
struct PixelBox {
    int x0, y0, x1, y1; // x1 and y1 excluded
};

Color32 PixelAt(const RgbaImage& frame, int x, int y) { return frame.At(x, frame.height - 1 - y); }

double Luminance(Color32 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The mean over the box of the luminance's variance in the 5 x 5 pixels around each pixel, with
// each luminance scaled first: high over sharp cells, low once they are blurred.
double LocalVariance(const RgbaImage& frame, PixelBox box, double scale = 1.0)
{
    double total = 0;
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            double sum = 0, squares = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const double l = scale * Luminance(PixelAt(frame, x + dx, y + dy));
                    sum += l;
                    squares += l * l;
                }
            const double mean = sum / 25;
            total += squares / 25 - mean * mean;
            ++count;
        }
    return total / count;
}

// The mean difference over the box between a frame's luminance and a scaled other's.
double MeanDifference(const RgbaImage& a, const RgbaImage& b, PixelBox box, double scaleOfB)
{
    double total = 0;
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            total += std::abs(Luminance(PixelAt(a, x, y)) - scaleOfB * Luminance(PixelAt(b, x, y)));
            ++count;
        }
    return total / count;
}

class ShellPictureTest : public ShellTestBase {
protected:
    std::unique_ptr<UIFrameRenderer> ui;

    void SetUp() override
    {
        ::unsetenv("DISPLAY"); // offscreen needs none
        ScaleDeviceDown(3);
        BuildScene();
        ui = UIFrameRenderer::CreateOffscreen(device->ScreenWidth(), device->ScreenHeight());
    }
    void TearDown() override { ui.reset(); }

    // A window: a panel with a title bar and a button, centred at a point of its layer (design
    // units, from the layer's centre).
    Image* MakeDialog(ViewTreeLayer layer, const std::string& name, Vector2 centre, Vector2 size, Color panel,
                      Color bar)
    {
        Image* window = MakeWindow(layer, name, centre, size, panel);
        UIRectangle* rect = window->Rectangle();
        UIRectangle* title = MakeRect("title", rect);
        title->Owner()->SetLayer(UILayer);
        title->SetAnchors({0, 1}, {1, 1});
        title->SetPivot({0.5f, 1});
        title->SetSizeDelta({0, 90});
        title->Owner()->AttachComponent<Image>()->SetColor(bar);
        UIRectangle* button = MakeRect("button", rect);
        button->Owner()->SetLayer(UILayer);
        button->SetAnchors({0.5f, 0}, {0.5f, 0});
        button->SetPivot({0.5f, 0});
        button->SetAnchoredPosition({0, 40});
        button->SetSizeDelta({size.x * 0.5f, 90});
        button->Owner()->AttachComponent<Image>()->SetColor(bar);
        return window;
    }
    RgbaImage Render()
    {
        Frame();
        ui->RenderNow();
        return ui->ReadFrame();
    }
    static std::string Reference(const std::string& name)
    {
        return std::string(STAGEHAND_SHELL_REFERENCES) + "/" + name;
    }
};

TEST_F(ShellPictureTest, AShownMaskDrawsTheBlurredSceneBehindAFirstLayerWindowAndHiddenLeavesTheSharpFrame)
{
    ASSERT_EQ(device->ScreenWidth(), 360);
    ASSERT_EQ(device->ScreenHeight(), 800);
    // 600 x 700 design units at a third: 200 x 233 pixels, centred 33 pixels above the middle
    MakeDialog(ViewTreeLayer::FirstLayer, "window", {0, 100}, {600, 700}, {0.96f, 0.93f, 0.86f, 1},
               {0.25f, 0.45f, 0.8f, 1});
    const PixelBox behind{10, 20, 350, 280};   // below the window, where only the scene and mask are
    const PixelBox inside{100, 350, 260, 500}; // the window's panel

    const RgbaImage sharp = Render();
    EXPECT_TRUE(TestSupport::MatchesReference(sharp, Reference("first_layer_window.png")));

    tree->SetMask(ViewTreeLayer::FirstLayer, true);
    const RgbaImage masked = Render();
    EXPECT_TRUE(TestSupport::MatchesReference(masked, Reference("first_layer_window_masked.png")));
    EXPECT_GT(ui->LastFrame().copies, 0) << "the blur ran";

    // a plain 75 % black over the sharp scene would leave a quarter of each luminance
    const double sharpVariance = LocalVariance(sharp, behind, 0.25);
    const double blurredVariance = LocalVariance(masked, behind);
    EXPECT_GT(sharpVariance, 100) << "the scene's cells are sharp";
    EXPECT_LT(blurredVariance, sharpVariance / 4) << "behind the mask the cells are blurred";
    EXPECT_GT(MeanDifference(masked, sharp, behind, 0.25), 3) << "and differ from a tinted sharp scene";
    EXPECT_LT(MeanDifference(masked, sharp, inside, 1.0), 0.5) << "the window itself draws over the mask unchanged";

    tree->SetMask(ViewTreeLayer::FirstLayer, false);
    const RgbaImage hidden = Render();
    const TestSupport::PictureDifference again = TestSupport::ComparePictures(hidden, sharp, 0);
    EXPECT_TRUE(again.sameSize);
    EXPECT_EQ(again.pixelsOff, 0) << "the sharp frame again";
    EXPECT_EQ(ui->LastFrame().copies, 0) << "the blur is off";
    EXPECT_TRUE(TestSupport::MatchesReference(hidden, Reference("first_layer_window.png")));
}

TEST_F(ShellPictureTest, ATipsLayerWindowDrawsOverAFirstLayerWindow)
{
    // the tips layer made first, so that only the sort orders put it on top
    tree->GetLayer(ViewTreeLayer::TipsLayer);
    MakeDialog(ViewTreeLayer::FirstLayer, "window", {-120, 150}, {660, 720}, {0.96f, 0.93f, 0.86f, 1},
               {0.25f, 0.45f, 0.8f, 1});
    MakeDialog(ViewTreeLayer::TipsLayer, "tip", {180, -180}, {540, 420}, {0.2f, 0.62f, 0.35f, 1},
               {0.95f, 0.75f, 0.2f, 1});
    const RgbaImage frame = Render();
    EXPECT_TRUE(TestSupport::MatchesReference(frame, Reference("tips_over_first.png")));
    // where the two panels overlap (design (80, -150) from the centre) the tip's shows
    const Color32 overlap = PixelAt(frame, 180 + 80 / 3, 400 - 150 / 3);
    EXPECT_NEAR(overlap.r, 51, 1);
    EXPECT_NEAR(overlap.g, 158, 1);
    EXPECT_NEAR(overlap.b, 89, 1);
}

} // namespace
