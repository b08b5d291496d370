// The layer tree from data: what its set-up reads and logs, the layers it makes once, the masks
// and how they drive the blur and the main camera's shadows, scripted clicks on masks reaching the
// message bus, the screen lock by reason, and the camera switches.
#include "ShellFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/PipelineRenderer.h"
#include "platform/render/RendererFeature.h"
#include "platform/ui/controls/ClickListener.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "ui/shell/Empty4Raycast.h"

#include <any>

using namespace ShellTest;
using Engine::UI::ClickListener;
using Engine::UI::Image;

namespace {

// Adds to the shell scene the look-ups the tests share: the pipeline's blur feature, a layer's
// mask and the mask clicks heard on the message bus. Each test builds its own scene, because
// several must change the device, the pipeline or the design resolution before the tree is
// attached and reads them.
class ViewTreeTest : public ShellTestBase {
protected:
    // Looked up afresh on each call, so it follows whatever pipeline is in use at that moment. It
    // takes the first renderer without checking, so a test that puts a pipeline without renderers
    // in use must not call it.
    Engine::RendererFeature* PipelineBlur() const
    {
        return Engine::RenderPipeline::InUse().Renderers().front()->FindFeature("KawaseBlur");
    }
    // Asking for the mask also makes the layer if it is not there yet, but not the mask: the
    // result is null until SetMask has shown one. The layer must be a valid one, as GetLayer's
    // result is used unchecked.
    SceneObject* Mask(ViewTreeLayer layer) { return tree->GetLayer(layer)->Owner()->FindChild("mask"); }
    bool MaskShown(ViewTreeLayer layer)
    {
        // A mask not made yet and one made but hidden both count as not shown. Only the mask's own
        // active flag is read, not its parents'.
        SceneObject* mask = Mask(layer);
        return mask && mask->IsActiveSelf();
    }
    // The layers of every "ON_CLICK_TIPMASK" raised from now on.
    std::shared_ptr<std::vector<ViewTreeLayer>> ListenForMaskClicks()
    {
        // Shared between the caller and the listener: the callback stays registered after this
        // method returns, so it must not refer to a local. The fixture removes all listeners when
        // the test ends.
        auto heard = std::make_shared<std::vector<ViewTreeLayer>>();
        MsgUtil::addEventListener("ON_CLICK_TIPMASK",
                                  funcDelegate::FromCallable([heard](const std::vector<std::any>& bc) {
                                      // A failed ASSERT leaves only this callback, not the test,
                                      // and it keeps front() from being called on an empty list.
                                      ASSERT_EQ(bc.size(), 1u);
                                      // The cast throws unless the message carries a ViewTreeLayer
                                      // itself; a plain int would not do.
                                      heard->push_back(std::any_cast<ViewTreeLayer>(bc.front()));
                                  }));
        return heard;
    }
};

TEST_F(ViewTreeTest, SetUpTakesTheCamerasTheBlurTheShadowsTheCullingMaskAndTheScaleAndLogsTheCutOuts)
{
    // Has to come before BuildUIRoot, which hands it to the scaler.
    designResolution = {750, 1334};
    BuildMainCamera();
    BuildUIRoot();
    // Shadows and blur are set against what the tree would otherwise meet, and before it is
    // attached, so the checks below show that set-up reads the first and switches off the second.
    mainCameraData->SetRenderShadows(false);
    PipelineBlur()->SetActive(true);
    tree = root->Owner()->AttachComponent<ViewTree>();

    EXPECT_EQ(tree->UICamera(), uiCamera);
    EXPECT_EQ(tree->MainCamera(), mainCamera);
    EXPECT_EQ(tree->MainCameraData(), mainCameraData);
    EXPECT_EQ(tree->BlurFeature(), PipelineBlur());
    EXPECT_FALSE(PipelineBlur()->IsActive()) << "switched off until a mask shows";
    EXPECT_FALSE(tree->ShadowOn);
    EXPECT_EQ(tree->DefaultCullingMask, SceneCullingMask);
    // The scale comes from the widths: 1080 / 750 = 1.44. The heights would give 2400 / 1334,
    // about 1.80.
    EXPECT_FLOAT_EQ(tree->screenScale, 1080.0f / 750.0f);
    EXPECT_TRUE(tree->isGm);
    // The whole log is compared, so one more line, or another order, during set-up fails here.
    EXPECT_EQ(Lines(LogType::Log),
              (std::vector<std::string>{"ViewTree 创建", "发现KawaseBlur", "UI适配缩放比:1.44",
                                        "裁切区域0:(x:480.00, y:2320.00, width:120.00, height:80.00)"}));
    EXPECT_TRUE(Lines(LogType::Error).empty());
    EXPECT_EQ(ViewTree::Instance(), tree) << "the scene's own tree is the singleton";
    EXPECT_EQ(ViewTree::screenSize(), Vector2(1080, 2400));
}

TEST_F(ViewTreeTest, AMainCameraSetInTheSceneIsKeptAndWithoutCamerasOrBlurTheSetUpStillRuns)
{
    BuildMainCamera();
    BuildUIRoot();
    // A "Main Camera" is in the scene as well, so keeping this one shows that the tree does not
    // replace a camera it was given.
    auto* other = SceneObject::Create("Battle Camera")->AttachComponent<Camera>();
    other->SetCullingMask(1 << 3);
    tree = root->Owner()->AttachComponent<ViewTree>(other);
    EXPECT_EQ(tree->MainCamera(), other);
    EXPECT_EQ(tree->MainCameraData(), nullptr) << "it has no pipeline data";
    EXPECT_EQ(tree->DefaultCullingMask, 1 << 3);

    // a bare tree, as the singleton makes one, under a pipeline without features
    Engine::RenderPipeline::Use(std::make_shared<Engine::RenderPipeline>());
    // Without this the bare tree could still find the scene's main camera. The battle camera stays
    // alive, and the null below shows that it is not taken in its place.
    Engine::DestroyImmediate(mainCamera->Owner());
    logs.clear();
    auto* bare = SceneObject::Create("bare")->AttachComponent<ViewTree>();
    EXPECT_EQ(bare->UICamera(), nullptr);
    EXPECT_EQ(bare->MainCamera(), nullptr);
    EXPECT_EQ(bare->BlurFeature(), nullptr);
    EXPECT_FLOAT_EQ(bare->screenScale, 1.0f) << "no scaler to scale by";
    // Index 1 because no blur line comes between the creation line and the scale line, as it does
    // when the feature is found.
    EXPECT_EQ(Lines(LogType::Log)[1], "UI适配缩放比:1");
    // None of these calls has a camera or an event system to work on; the last log line shows that
    // they ran through to the end.
    bare->SetCameraMask(1);
    bare->ResetCameraMask();
    bare->HideMainCameraForBattle();
    EXPECT_EQ(Lines(LogType::Log).back(), "隐藏主场景相机和EventSystem");
}

TEST_F(ViewTreeTest, EachLayerIsMadeOnceAsAFullSizeChildOnTheUILayerWithItsSortOrderAndARayCaster)
{
    BuildScene();
    Frame();
    // The layers run from 0 to 6, which gives sort orders from 0 to 6000.
    for (int k = ViewTree::mainViewLayer; k <= ViewTree::tipsLayer; ++k) {
        SCOPED_TRACE(k);
        // The int overload makes the layer; the enum overload at the end of the loop must return
        // the same object.
        Engine::Transform* layer = tree->GetLayer(k);
        ASSERT_NE(layer, nullptr);
        SceneObject* object = layer->Owner();
        EXPECT_EQ(object->Name(), ViewTreeLayerName(static_cast<ViewTreeLayer>(k)));
        EXPECT_EQ(object->Layer(), UILayer);
        EXPECT_EQ(object->Parent(), root->Owner());
        UIRectangle* rect = UIRectangle::Of(object);
        ASSERT_NE(rect, nullptr);
        ExpectNear(rect->AnchorMin(), {0, 0}, "anchor min");
        ExpectNear(rect->AnchorMax(), {1, 1}, "anchor max");
        ExpectNear(rect->Pivot(), {0.5f, 0.5f}, "pivot");
        ExpectNear(rect->SizeDelta(), {0, 0}, "size delta");
        ExpectNear(rect->AnchoredPosition(), {0, 0}, "anchored position");
        ExpectCorners(rect->WorldCorners(), root->WorldCorners(), "fills the root", 1e-3f);
        auto* canvas = object->FindComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->SortOverride());
        EXPECT_EQ(canvas->SortOrder(), k * 1000);
        EXPECT_EQ(ViewTree::GetLayerOrder(k), k * 1000);
        auto* caster = object->FindComponent<Engine::UI::CanvasRayCaster>();
        ASSERT_NE(caster, nullptr);
        EXPECT_TRUE(caster->IsActiveAndEnabled());
        EXPECT_TRUE(caster->IgnoresReversedGraphics());
        EXPECT_EQ(tree->GetLayer(static_cast<ViewTreeLayer>(k)), layer) << "made once";
    }
    // the UI camera, the event system and the seven layers
    EXPECT_EQ(root->Owner()->ChildCount(), 9);

    // Cleared so that the four errors counted below are those of the next four calls, one each; a
    // mask call for an unknown layer reports it too, whether it shows or hides.
    logs.clear();
    EXPECT_EQ(tree->GetLayer(7), nullptr);
    EXPECT_EQ(tree->GetLayer(-1), nullptr);
    tree->SetMask(7, true);
    tree->SetMask(-1, false);
    EXPECT_EQ(Lines(LogType::Error), (std::vector<std::string>(4, "找不到UI层")));
    EXPECT_EQ(root->Owner()->ChildCount(), 9);

    // 4500 is no multiple of 1000, so this order cannot come from the layer's index and must be
    // the one set here.
    tree->SetGuideLayerOrder(4500);
    EXPECT_EQ(tree->GetLayer(ViewTreeLayer::GuideLayer)->Owner()->FindComponent<Canvas>()->SortOrder(), 4500);
}

TEST_F(ViewTreeTest, MasksAreMadeOnFirstUseBehindTheLayersWindowsAndDriveTheBlurAndTheShadows)
{
    BuildScene();
    // The window is in the layer before the mask, so a mask merely added as the last child would
    // have index 1 and cover it.
    Image* window = MakeWindow(ViewTreeLayer::FirstLayer, "window", {0, 0}, {600, 800}, Color::white());
    tree->SetMask(ViewTree::firstLayer, true);
    SceneObject* mask = Mask(ViewTreeLayer::FirstLayer);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->SiblingIndex(), 0) << "behind the window";
    EXPECT_EQ(mask->Layer(), UILayer);
    ExpectNear(UIRectangle::Of(mask)->AnchorMax(), {1, 1}, "fills the layer");
    ExpectNear(UIRectangle::Of(mask)->SizeDelta(), {0, 0}, "fills the layer");
    auto* image = mask->FindComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0.75f));
    ASSERT_NE(image->OwnMaterial(), nullptr);
    EXPECT_EQ(image->OwnMaterial()->ShaderName(), "UnlitBlur");
    EXPECT_NE(image->OwnMaterial(), Engine::PackagedMaterials::Find("UnlitBlur")) << "a copy of its own";
    EXPECT_TRUE(ClickListener::Get(mask)->OnClick());
    EXPECT_TRUE(PipelineBlur()->IsActive());
    EXPECT_FALSE(mainCameraData->RenderShadows());

    // a second mask; hiding one of two keeps the blur, hiding the last gives the shadows back
    tree->SetMask(ViewTreeLayer::SecondLayer, true);
    // The blur and the shadows depend on whether any mask is still shown, not on the last call:
    // after this one the second layer's mask remains.
    tree->SetMask(ViewTreeLayer::FirstLayer, false);
    EXPECT_FALSE(mask->IsActiveSelf());
    EXPECT_TRUE(PipelineBlur()->IsActive());
    EXPECT_FALSE(mainCameraData->RenderShadows());
    tree->SetMask(ViewTreeLayer::SecondLayer, false);
    EXPECT_FALSE(PipelineBlur()->IsActive());
    EXPECT_TRUE(mainCameraData->RenderShadows());

    // shown again: the same object, first again even after the window was put before it
    window->Owner()->SetAsFirstSibling();
    tree->SetMask(ViewTreeLayer::FirstLayer, true);
    EXPECT_EQ(Mask(ViewTreeLayer::FirstLayer), mask);
    EXPECT_TRUE(mask->IsActiveSelf());
    EXPECT_EQ(mask->SiblingIndex(), 0);
    // The window and the one mask: showing it again adds no second mask.
    EXPECT_EQ(tree->GetLayer(ViewTreeLayer::FirstLayer)->Owner()->ChildCount(), 2);
    tree->SetMask(ViewTreeLayer::FirstLayer, false);
    EXPECT_FALSE(PipelineBlur()->IsActive());
    EXPECT_TRUE(Lines(LogType::Error).empty());
}

TEST_F(ViewTreeTest, TheTipsMaskIsAnEmptyRayCastTargetThatDrawsNothing)
{
    BuildScene();
    tree->SetMask(ViewTreeLayer::TipsLayer, true);
    SceneObject* mask = Mask(ViewTreeLayer::TipsLayer);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->FindComponent<Image>(), nullptr);
    auto* empty = mask->FindComponent<Empty4Raycast>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsRaycastTarget());
    // Changes that would make an ordinary graphic rebuild its mesh; here neither may leave it
    // dirty.
    empty->SetColor({1, 0, 0, 1});
    empty->SetMeshDirty();
    EXPECT_FALSE(empty->IsMeshDirty()) << "marking it does nothing";
    Frame();
    auto* renderer = mask->FindComponent<Engine::UI::CanvasRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The renderer is there all the same, but after a frame it holds no vertices, while the object
    // still counts as a ray cast target.
    EXPECT_EQ(renderer->VertexCount(), 0);
    EXPECT_TRUE(PipelineBlur()->IsActive()) << "a shown mask of any layer switches the blur on";
}

TEST_F(ViewTreeTest, WithoutABlurFeatureMasksArePlainTranslucentBlackAndShadowsAreLeftAlone)
{
    auto pipeline = std::make_shared<Engine::RenderPipeline>();
    pipeline->AddRenderer("Default");
    // Put in use before the scene is built, since the tree looks for the blur when it is attached.
    // The pipeline has a renderer, but one without features.
    Engine::RenderPipeline::Use(pipeline);
    BuildScene();
    tree->SetMask(ViewTreeLayer::SecondLayer, true);
    auto* image = Mask(ViewTreeLayer::SecondLayer)->FindComponent<Image>();
    EXPECT_EQ(image->OwnMaterial(), nullptr) << "the default UI material";
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0.75f));
    EXPECT_TRUE(mainCameraData->RenderShadows());
    // The shadows were on at set-up. If hiding the mask restored that setting, they would come
    // back on here.
    mainCameraData->SetRenderShadows(false);
    tree->SetMask(ViewTreeLayer::SecondLayer, false);
    EXPECT_FALSE(mainCameraData->RenderShadows()) << "not touched";
    for (const std::string& line : Lines(LogType::Log)) EXPECT_NE(line, "发现KawaseBlur");
}

TEST_F(ViewTreeTest, TheScreenLockShowsTheLoadingMaskWhileAnyReasonHoldsIt)
{
    BuildScene();
    struct Step {
        bool isLock;
        std::string way;
        bool shownAfter;
    };
    // The reasons form a set, not a count. Three locks and three unlocks have passed by step 5, so
    // a counter would stand at 0 and hide the mask, but "download" still holds it. Step 6 releases
    // that last reason and the mask goes.
    const std::vector<Step> steps = {
        {true, "login", true},      {true, "login", true},    {true, "download", true},
        {false, "login", true},     {false, "login", true},   {false, "nobody", true},
        {false, "download", false}, {false, "nobody", false}, {true, "scene", true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        tree->LockScreen(steps[i].isLock, steps[i].way);
        EXPECT_EQ(MaskShown(ViewTreeLayer::LoadingLayer), steps[i].shownAfter) << "step " << i;
    }
    EXPECT_TRUE(tree->IsLockedFor("scene"));
    EXPECT_FALSE(tree->IsLockedFor("login"));

    // unlocking a reason that was never held, with none held, hides a mask shown by hand too
    tree->LockScreen(false, "scene");
    // Shown without any reason, so only the unlock that follows can hide it.
    tree->SetMask(ViewTreeLayer::LoadingLayer, true);
    tree->LockScreen(false, "never");
    EXPECT_FALSE(MaskShown(ViewTreeLayer::LoadingLayer));
    EXPECT_FALSE(PipelineBlur()->IsActive());
}

TEST_F(ViewTreeTest, AScriptedClickOnAMaskRaisesTheMaskClickWithItsLayerAndTheTipsMaskBlocksTheLayersBelow)
{
    // Before BuildScene, which sizes the cameras and the scene picture from the device's screen.
    ScaleDeviceDown(3); // 360 x 800: a design unit is a third of a pixel
    BuildScene();
    bool windowClicked = false;
    Image* window = MakeWindow(ViewTreeLayer::FirstLayer, "window", {0, 0}, {600, 600}, Color::white());
    ClickListener::Get(window->Owner())
        ->SetOnClick(ClickListener::ClickCallback::FromCallable(
            [&](const Engine::UI::ClickArguments&) { windowClicked = true; }));
    auto heard = ListenForMaskClicks();
    tree->SetMask(ViewTreeLayer::FirstLayer, true);
    Frame();

    // The 600-unit window covers 200 pixels around the centre (180, 400), that is x 80 to 280 and
    // y 300 to 500. The first point is its middle; (20, 40) lies outside it, where only the mask
    // can be hit.
    const Vector2 onWindow(180, 400), besideWindow(20, 40);
    Click(onWindow);
    EXPECT_TRUE(windowClicked);
    EXPECT_TRUE(heard->empty()) << "the window takes its own clicks";
    Click(besideWindow);
    EXPECT_EQ(*heard, (std::vector<ViewTreeLayer>{ViewTreeLayer::FirstLayer}));

    // the invisible tips mask lies over everything and reports the clicks it catches
    windowClicked = false;
    heard->clear();
    tree->SetMask(ViewTreeLayer::TipsLayer, true);
    Frame();
    Click(onWindow);
    EXPECT_FALSE(windowClicked);
    // A single entry: the first layer's mask, also shown, does not hear of the click.
    EXPECT_EQ(*heard, (std::vector<ViewTreeLayer>{ViewTreeLayer::TipsLayer}));

    // a hidden mask catches nothing
    heard->clear();
    tree->SetMask(ViewTreeLayer::TipsLayer, false);
    Frame();
    Click(onWindow);
    EXPECT_TRUE(windowClicked);
    EXPECT_TRUE(heard->empty());
}

TEST_F(ViewTreeTest, TheMainCameraTakesCullingMasksAndGoesWithTheEventSystemForBattles)
{
    ScaleDeviceDown(3);
    BuildScene();
    tree->SetCameraMask(1 << 8);
    EXPECT_EQ(mainCamera->CullingMask(), 1 << 8);
    // Gives back the mask the tree read at set-up, not the one set just before.
    tree->ResetCameraMask();
    EXPECT_EQ(mainCamera->CullingMask(), SceneCullingMask);

    auto heard = ListenForMaskClicks();
    tree->SetMask(ViewTreeLayer::FirstLayer, true);
    Frame();
    logs.clear();
    tree->HideMainCameraForBattle();
    EXPECT_FALSE(mainCamera->Owner()->IsActiveSelf());
    EXPECT_FALSE(eventSystem->IsActiveSelf());
    // A camera switched off is no longer found as the main camera, so the tree has to bring it
    // back through the pointer it kept.
    EXPECT_EQ(Camera::MainCamera(), nullptr);
    Click({20, 40});
    EXPECT_TRUE(heard->empty()) << "no event system, no clicks";

    tree->ShowMainCameraForBattle();
    EXPECT_TRUE(mainCamera->Owner()->IsActiveSelf());
    EXPECT_TRUE(eventSystem->IsActiveSelf());
    EXPECT_EQ(Camera::MainCamera(), mainCamera);
    Click({20, 40});
    // Exactly one: the click made while the event system was off is lost, not delivered late.
    EXPECT_EQ(heard->size(), 1u);
    EXPECT_EQ(Lines(LogType::Log),
              (std::vector<std::string>{"隐藏主场景相机和EventSystem", "显示主场景相机和EventSystem"}));
}

} // namespace
