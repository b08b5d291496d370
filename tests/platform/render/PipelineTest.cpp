// The render pipeline: renderers and their features found by type name and run at their point
// of each camera's frame, cameras in depth order with their culling masks, screen overlays, the
// Kawase blur and its temporary targets, and the player loop's rendering stage.
#include "RenderFixture.h"

#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/KawaseBlur.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/ShaderGlobals.h"

#include <cmath>

using namespace RenderTest;

namespace {

// Notes, when it runs, how many items the camera's frame had drawn so far.
class RecordingFeature final : public RendererFeature {
public:
    // The journal is held by reference and shared by all the features of a test, so its entries
    // stand in the order of running whichever feature wrote them. It must still exist whenever Run
    // is called.
    RecordingFeature(std::string name, int point, std::vector<std::string>& journal)
        : RendererFeature(std::move(name)), point_(point), journal_(journal)
    {
    }
    const char* TypeName() const override { return "RecordingFeature"; }
    int Point() const override { return point_; }
    void Run(CameraFrame& frame) override
    {
        // An entry reads name@camera:count, such as "after-opaque@Main Camera:1". The count is not
        // reset between the cameras of one rendered frame, so a later camera starts from what the
        // earlier ones drew.
        journal_.push_back(Name() + "@" + frame.camera.Owner()->Name() + ":" +
                           std::to_string(frame.renderer.Statistics().itemsDrawn));
    }

private:
    int point_;
    std::vector<std::string>& journal_;
};

// How much neighbouring pixels differ, on average: high for sharp detail, low once blurred.
double Detail(const RgbaImage& image)
{
    // Each pixel is compared with its right-hand neighbour and the squared channel differences are
    // averaged over the pairs. A black to white edge adds 3 * 255 * 255 = 195075, so an edge every
    // six pixels gives about 32500 across the checker. The image must be at least two pixels wide,
    // or there is no pair to divide by.
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x + 1 < image.width; ++x) {
            const Color32 a = image.At(x, y), b = image.At(x + 1, y);
            sum += std::pow(a.r - b.r, 2) + std::pow(a.g - b.g, 2) + std::pow(a.b - b.b, 2);
            ++count;
        }
    return sum / count;
}

// Puts a fresh pipeline in use for each test, to which the test adds the renderers it needs. The
// pipeline in use and the shader globals are shared by the whole process, so both are reset around
// each test; otherwise a texture published by one blur test could still be found by the next.
class PipelineTest : public RendererTest {
protected:
    PlayerLoop loop{std::make_shared<ManualClock>()};
    std::shared_ptr<RenderPipeline> pipeline = std::make_shared<RenderPipeline>();
    std::vector<std::string> journal;
    std::shared_ptr<Texture> checker = Checker(16, 16, 1, {255, 255, 255, 255}, {0, 0, 0, 255});
    std::vector<UIVertex> wholeQuad = Quad(-1, -1, 2, 2);
    DrawList list;

    void SetUp() override
    {
        RenderPipeline::Use(pipeline);
        ShaderGlobals::Clear();
        // Point filtering keeps the edges between black and white texels hard when the texture is
        // stretched over the view. Smooth filtering would lower Detail before any blur has run.
        checker->SetFilter(TextureFilter::Point);
    }
    void TearDown() override
    {
        RenderPipeline::Use(nullptr);
        ShaderGlobals::Clear();
    }
    // A camera whose view is the square -1..1 (orthographic, size 1) over the frame.
    Camera* MakeCamera(const std::string& name, float depth, CameraClearFlags clear = CameraClearFlags::SolidColor)
    {
        auto* camera = SceneObject::Create(name)->AttachComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1);
        camera->SetPosition({0, 0, -10});
        camera->SetDepth(depth);
        camera->SetClearFlags(clear);
        return camera;
    }
    // A quad of the checker filling the camera's view, on a layer.
    void AddScene(int layer, const std::vector<UIVertex>& quad, const Material* material = nullptr,
                  const Camera* only = nullptr)
    {
        // The item keeps the material and the texture as bare pointers, so both have to live until
        // the list has been drawn. With only left null, every camera whose mask includes the layer
        // draws the item.
        list.sceneItems.push_back({{quad, Topology::Quads, material, checker.get(), {}}, layer, only});
    }
};

} // namespace

TEST_F(PipelineTest, TheDefaultPipelineHasABlurFeatureFoundByItsTypeNameAndSwitchedOffAndARendererForUI)
{
    // Taking the fixture's pipeline out of use makes InUse supply the default one. Later calls
    // return that same object, so what is changed through the reference stays in effect.
    RenderPipeline::Use(nullptr);
    RenderPipeline& inUse = RenderPipeline::InUse();
    ASSERT_EQ(inUse.Renderers().size(), 2u);
    EXPECT_EQ(inUse.Renderers().front()->Name(), "Default");
    EXPECT_EQ(inUse.Renderers()[1]->Name(), "UI");
    EXPECT_TRUE(inUse.Renderers()[1]->Features().empty()) << "for UI cameras, which the blur must leave alone";
    // FindFeature goes by a type name given as text and returns the base type, so the cast is
    // needed to reach the blur's own settings and pass.
    auto* blur = dynamic_cast<KawaseBlur*>(inUse.Renderers().front()->FindFeature("KawaseBlur"));
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->IsActive());
    EXPECT_EQ(blur->Pass().ProfilingName(), "KawaseBlur");
    EXPECT_EQ(blur->Settings().blurMaterial, PackagedMaterials::Find("KawaseBlur"));
    EXPECT_EQ(blur->Settings().targetName, "_blurTexture");
    EXPECT_EQ(blur->Point(), FramePoint::AfterTransparent);
    EXPECT_EQ(inUse.Renderers().front()->FindFeature("Other"), nullptr);
    EXPECT_EQ(&RenderPipeline::InUse(), &inUse) << "one pipeline in use";
}

TEST_F(PipelineTest, FeaturesRunAtTheirPointOfEachCamerasFrameWhileOn)
{
    PipelineRenderer* renderer0 = pipeline->AddRenderer("Default");
    // The latest point is added first, so the journal comes out in frame order only if the
    // pipeline goes by Point and not by the order of adding.
    renderer0->Add<RecordingFeature>("after-transparent", FramePoint::AfterTransparent, journal);
    renderer0->Add<RecordingFeature>("before-opaque", FramePoint::BeforeOpaque, journal);
    auto* between = renderer0->Add<RecordingFeature>("after-opaque", FramePoint::AfterOpaque, journal);
    Camera* main = MakeCamera("Main Camera", -1);
    auto opaque = std::make_shared<Material>("UIDefault");
    // Queue 2000 places this item in the opaque part of the frame, while the two items without a
    // material are drawn with the transparent ones. The features therefore see 0, 1 and 3 items.
    opaque->SetRenderQueue(2000);
    AddScene(0, wholeQuad, opaque.get());
    AddScene(0, wholeQuad);
    AddScene(0, wholeQuad);

    pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(journal, (std::vector<std::string>{"before-opaque@Main Camera:0", "after-opaque@Main Camera:1",
                                                 "after-transparent@Main Camera:3"}));
    journal.clear();
    between->SetActive(false);
    // At depth 5 main now follows Second at 0, although it was made first. Each camera draws all
    // three items, so the count runs from 0 to 3 for Second and on from 3 to 6 for main, and the
    // feature switched off leaves no entry.
    main->SetDepth(5);
    MakeCamera("Second", 0, CameraClearFlags::DepthOnly);
    pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(journal, (std::vector<std::string>{"before-opaque@Second:0", "after-transparent@Second:3",
                                                 "before-opaque@Main Camera:3", "after-transparent@Main Camera:6"}));
}

TEST_F(PipelineTest, ACameraUsesTheRendererItsPipelineDataNames)
{
    // Both features run at the same point and differ in name, so the journal shows which renderer
    // served which camera. A camera without pipeline data, like Main Camera here, gets the first
    // renderer. The list is empty, which does not keep the features from running.
    pipeline->AddRenderer("Default")->Add<RecordingFeature>("scene", FramePoint::AfterTransparent, journal);
    pipeline->AddRenderer("UI")->Add<RecordingFeature>("ui", FramePoint::AfterTransparent, journal);
    MakeCamera("Main Camera", -1);
    Camera* ui = MakeCamera("UICamera", 0, CameraClearFlags::DepthOnly);
    auto* data = ui->Owner()->AttachComponent<CameraPipelineData>();
    EXPECT_TRUE(data->RenderShadows());
    data->SetRendererIndex(1);
    pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(journal, (std::vector<std::string>{"scene@Main Camera:0", "ui@UICamera:0"}));
    data->SetRendererIndex(7); // no such renderer: the first
    journal.clear();
    pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(journal, (std::vector<std::string>{"scene@Main Camera:0", "scene@UICamera:0"}));
}

TEST_F(PipelineTest, CamerasDrawTheLayersOfTheirCullingMaskInDepthOrderAndOverlaysGoOnTop)
{
    Camera* main = MakeCamera("Main Camera", -1);
    main->SetBackgroundColor({1, 0, 0, 1});
    main->SetCullingMask(1 << 0);
    // Clearing only the depth keeps the picture that main has already drawn; a solid clear would
    // wipe it before the UI layer goes on top.
    Camera* ui = MakeCamera("UICamera", 0, CameraClearFlags::DepthOnly);
    ui->SetCullingMask(1 << 5);
    const auto left = Quad(-1, -1, 1, 2, {0, 0, 255, 255});
    const auto right = Quad(0, -1, 1, 2, {0, 255, 0, 255});
    const auto hidden = Quad(-1, -1, 2, 1, {255, 255, 0, 255});
    // Of these four, the first two are each drawn by the one camera whose mask has their layer. No
    // mask has layer 3, and the last item is on the UI camera's layer but reserved for main, so
    // nobody draws it. Two scene items and the overlay make the three counted below.
    list.sceneItems.push_back({{left, Topology::Quads, nullptr, nullptr, {}}, 0, nullptr});
    list.sceneItems.push_back({{right, Topology::Quads, nullptr, nullptr, {}}, 5, nullptr});
    list.sceneItems.push_back({{hidden, Topology::Quads, nullptr, nullptr, {}}, 3, nullptr});
    list.sceneItems.push_back({{hidden, Topology::Quads, nullptr, nullptr, {}}, 5, main}); // main does not see layer 5
    const auto corner = Quad(0, 0, 10, 10, {255, 255, 255, 255});
    list.overlayItems.push_back({corner, Topology::Quads, nullptr, nullptr, {}});

    FrameStatistics stats = pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(stats.itemsDrawn, 3);
    RgbaImage frame = renderer->ReadFrame();
    EXPECT_EQ(PixelAt(frame, 40, 50), Color32(0, 0, 255, 255)) << "main camera, layer 0";
    EXPECT_EQ(PixelAt(frame, 100, 50), Color32(0, 255, 0, 255)) << "UI camera, layer 5, over the main camera's clear";
    EXPECT_EQ(PixelAt(frame, 5, 5), Color32(255, 255, 255, 255)) << "the overlay, in frame pixels";

    ui->SetCullingMask(0);
    // The middle of the view moves to the middle of the left half. Pixel 40, left of the middle
    // before, now lies to the right of it, where main has only its background to show because the
    // other quad is on layer 5.
    main->SetViewport(Rect(0, 0, 0.5f, 1)); // the left half only
    pipeline->RenderFrame(*renderer, list);
    frame = renderer->ReadFrame();
    EXPECT_EQ(PixelAt(frame, 100, 50), Color32(0, 0, 0, 255)) << "outside the viewport the frame stays black";
    EXPECT_EQ(PixelAt(frame, 10, 50), Color32(0, 0, 255, 255)) << "the view squeezed into the left half";
    EXPECT_EQ(PixelAt(frame, 40, 50), Color32(255, 0, 0, 255)) << "the main camera's clear, inside its viewport";
}

TEST_F(PipelineTest, TheBlurPublishesADownsampledBlurOfWhatTheCameraRendered)
{
    KawaseBlurSettings settings;
    settings.blurMaterial = PackagedMaterials::Find("KawaseBlur");
    settings.blurPasses = 4;
    settings.downsample = 2;
    auto* blur = pipeline->AddRenderer("Default")->Add<KawaseBlur>(settings);
    MakeCamera("Main Camera", -1);
    AddScene(0, wholeQuad);

    FrameStatistics stats = pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(stats.copies, 4) << "into the first target, two ping-pongs, into the second";
    // The globals hand out the texture by its base type. The cast makes sure that a render target
    // was published and gives access to its size and format.
    auto* published = dynamic_cast<RenderTarget*>(ShaderGlobals::GetTexture("_blurTexture"));
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->Width(), Width / 2);
    EXPECT_EQ(published->Height(), Height / 2);
    EXPECT_TRUE(published->Description().bilinear);
    EXPECT_EQ(published->DepthBits(), 0);
    EXPECT_EQ(published->Name(), "tmpBlurRT2");
    // The global keeps the offset of the last copy, which is half a step less than the number of
    // passes: 4 - 0.5 = 3.5 here, and 1 - 0.5 = 0.5 in the single-pass test.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_offset"), 3.5f);
    // Two targets are enough for any number of passes, since the copies go to and fro between
    // them.
    EXPECT_EQ(pipeline->TemporaryTargetCount(), 2);
    // Read after the blur has run: nothing is copied back here, so the frame itself has to stay
    // sharp while the published copy is smooth.
    const double sharp = Detail(renderer->ReadFrame());
    const double blurred = Detail(renderer->ReadTarget(*published));
    EXPECT_GT(sharp, 10000) << "a checker of six-pixel squares";
    EXPECT_LT(blurred, sharp / 20) << "the blur evens it out";

    // the next frames take the same two targets from the pool
    pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(pipeline->TemporaryTargetCount(), 2);

    // switched off: no copies; the pool lets the idle targets go after a while
    blur->SetActive(false);
    EXPECT_EQ(pipeline->RenderFrame(*renderer, list).copies, 0);
    // 125 more frames without the blur outlast the time that the pool keeps an idle target. The
    // published texture goes with its target, so the global has to answer null from then on
    // instead of pointing at a destroyed object.
    for (int i = 0; i < 125; ++i) pipeline->RenderFrame(*renderer, list);
    EXPECT_EQ(pipeline->TemporaryTargetCount(), 0);
    EXPECT_EQ(ShaderGlobals::GetTexture("_blurTexture"), nullptr) << "the published target is gone";
}

TEST_F(PipelineTest, TheBlurCanWriteBackIntoTheCamerasTargetAndCountsAZeroDownsampleAsOne)
{
    KawaseBlurSettings settings;
    settings.blurMaterial = PackagedMaterials::Find("KawaseBlur");
    settings.blurPasses = 1;
    // The target's size is divided by this value, so a zero cannot be used as it stands; counted
    // as one, it blurs at full size.
    settings.downsample = 0;
    settings.copyToFramebuffer = true;
    pipeline->AddRenderer("Default")->Add<KawaseBlur>(settings);
    MakeCamera("Main Camera", -1);
    AddScene(0, wholeQuad);
    FrameStatistics stats = pipeline->RenderFrame(*renderer, list);
    // One copy goes into a temporary target and one back into the camera's. A single pass leaves
    // no ping-pong between them.
    EXPECT_EQ(stats.copies, 2);
    EXPECT_EQ(ShaderGlobals::GetTexture("_blurTexture"), nullptr) << "nothing published";
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_offset"), 0.5f);
    // One pass at full size blurs far less than four at half size, so the test only asks for a
    // value below the 10000 that the sharp checker exceeds in the test before.
    EXPECT_LT(Detail(renderer->ReadFrame()), 10000) << "the frame itself is blurred";
}

TEST_F(PipelineTest, TheRenderingStageOfThePlayerLoopRendersTheDrawSources)
{
    MakeCamera("Main Camera", -1)->SetBackgroundColor({0, 0, 1, 1});
    FrameRenderHook hook(*renderer);
    int calls = 0;
    const auto corner = Quad(0, 0, 8, 8, {255, 0, 0, 255});
    // The lambda captures calls and corner by reference, so both must still exist when the loop
    // steps.
    hook.AddDrawSource([&](DrawList& frameList) {
        ++calls;
        frameList.overlayItems.push_back({corner, Topology::Quads, nullptr, nullptr, {}});
    });
    // Nothing calls the pipeline directly here: the hook does it from the loop's rendering stage.
    // One step asks the source once, and its overlay is the only item drawn, since the camera adds
    // nothing but its blue background.
    loop.StepFrame(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hook.LastFrame().itemsDrawn, 1);
    RgbaImage frame = renderer->ReadFrame();
    EXPECT_EQ(PixelAt(frame, 2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(frame, 50, 50), Color32(0, 0, 255, 255));
}
