// The small components from data under the manual clock: the background scaler's match and
// scale for a table of screens, the drifting image's jump back, the size fitter's limits, the
// sprite switcher's error lines, the frame-rate display's colours, and the two orientation
// components.
#include "EffectsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFixture.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenScaler.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIRectangle.h"
#include "services/FreshDevice.h"
#include "ui/widgets/BGAdjust.h"
#include "ui/widgets/BillBoard.h"
#include "ui/widgets/CCLoopMovedImage.h"
#include "ui/widgets/CUILookAtCamera.h"
#include "ui/widgets/ContentSizeFitterExp.h"
#include "ui/widgets/FPSCounter.h"
#include "ui/widgets/ImageSeletable.h"

#include <cmath>
#include <limits>
#include <string>

using namespace EffectsTest;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;
using UITest::ExpectNear;

namespace {

// Steps small components through frames of the manual clock and compares their effect on
// transforms, rectangles, images and text with worked values. Tests over a table or a pair of
// speeds build a new object for each case and destroy it at the end, so no case sees the one
// before it. Components that need their settings at creation go through Placed; the others are
// attached directly and changed afterwards.
class SmallComponentsTest : public EffectsTestBase {
protected:
    ServicesTest::FreshDevice device;

    static UIRectangle* MakeRect(const std::string& name, SceneObject* parent = nullptr)
    {
        return UIRectangle::Of(UIRectangle::CreateObject(name, parent));
    }
    // A component whose settings the scene gives before it is created: attached to an inactive
    // object, set, and created when the object goes active.
    template <class T, class Configure>
    T* Placed(SceneObject* object, Configure configure)
    {
        // The order matters: while the object is inactive, attaching does not yet run the
        // component's creation code, so configure can fill in the fields that this code reads.
        // Attached to an active object, the component would start with its defaults.
        object->SetActiveSelf(false);
        T* component = object->AttachComponent<T>();
        configure(*component);
        object->SetActiveSelf(true);
        return component;
    }
};

// --- BGAdjust

struct ScreenCase {
    int width, height; // the screen
    Vector2 reference; // the scaler's reference resolution
    float match;       // the scaler's width-or-height match afterwards
    float scale;       // the background's scale afterwards
};

TEST_F(SmallComponentsTest, BackgroundMatchesAndScalesForTheScreensAspect)
{
    // Worked values: 2400 / 1080 = 2.2222 is above the reference's 1.7778, so the match becomes 1
    // and the scale is that ratio. At 1920 x 1080 the ratio equals the reference's, which leaves
    // the match at 0 with a scale of 1920 / 1080 = 1.7778. The tall phone takes 2400 / 1920 =
    // 1.25.
    const ScreenCase cases[] = {
        {2400, 1080, {1920, 1080}, 1, 2.2222223f}, // wider than the reference: match the height
        {1080, 1920, {1080, 1920}, 0, 1},          // the reference itself
        {1920, 1080, {1920, 1080}, 0, 1.7777778f}, // landscape at the reference's ratio
        {1080, 2400, {1080, 1920}, 0, 1.25f},      // a tall phone grows by its height
    };
    for (const ScreenCase& c : cases) {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        device->SetScreenSize(c.width, c.height);
        SceneObject* canvas = MakeRect("canvas")->Owner();
        canvas->AttachComponent<Engine::UI::Canvas>();
        auto* scaler = canvas->AttachComponent<Engine::UI::ScreenScaler>();
        scaler->SetScaleMode(Engine::UI::ScaleMode::FromReferenceResolution);
        scaler->SetReferenceResolution(c.reference);
        // One half is neither of the expected results, so a 0 or a 1 afterwards must have been
        // written by the component.
        scaler->SetMatchWidthOrHeight(0.5f);
        SceneObject* background = MakeRect("bg", canvas)->Owner();
        auto* adjust = background->AttachComponent<Tulip::BGAdjust>();

        // No frame is stepped before these checks: attaching the component to an active object is
        // enough to adjust the scaler and the scale.
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match) << what;
        EXPECT_FLOAT_EQ(background->GetTransform()->LocalScale().x, c.scale) << what;
        EXPECT_FLOAT_EQ(background->GetTransform()->LocalScale().y, c.scale) << what;
        EXPECT_EQ(background->GetTransform()->LocalScale().z, 1.0f) << what;
        EXPECT_EQ(adjust->lastScreenW, c.width) << what;
        EXPECT_EQ(adjust->lastScreenH, c.height) << what;
        Engine::DestroyImmediate(canvas);
    }
}

TEST_F(SmallComponentsTest, BackgroundWaitsForAScreenFollowsItWhenItTurnsAndIgnoresAnObjectWithoutScaler)
{
    // With a height of 0 there is no aspect ratio to compute, so the scale has to stay at one
    // until a real size arrives.
    device->SetScreenSize(0, 0); // no screen yet
    SceneObject* canvas = MakeRect("canvas")->Owner();
    canvas->AttachComponent<Engine::UI::Canvas>();
    auto* scaler = canvas->AttachComponent<Engine::UI::ScreenScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    SceneObject* background = MakeRect("bg", canvas)->Owner();
    background->AttachComponent<Tulip::BGAdjust>();
    SceneObject* loose = MakeRect("loose")->Owner();
    // A scale of 3 comes out of none of the screens used here, so any adjustment of this object
    // would show.
    loose->GetTransform()->SetLocalScale({3, 3, 3});
    loose->AttachComponent<Tulip::BGAdjust>();
    Frames(1);
    EXPECT_EQ(background->GetTransform()->LocalScale(), Vector3::one()) << "no ratio of no screen";

    device->SetScreenSize(1080, 1920);
    Frames(1);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
    EXPECT_FLOAT_EQ(background->GetTransform()->LocalScale().x, 1.0f);

    // The component is not told of the turn; it notices the new size during the frame. Against a
    // reference of 1080 x 1920 the screen is now the wider one, hence match 1 and 2400 / 1080 as
    // the scale.
    device->SetScreenSize(2400, 1080); // the phone turns
    Frames(1);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
    EXPECT_FLOAT_EQ(background->GetTransform()->LocalScale().x, 2.2222223f);
    EXPECT_EQ(loose->GetTransform()->LocalScale(), (Vector3{3, 3, 3})) << "no scaler: left alone";
}

// --- CCLoopMovedImage

TEST_F(SmallComponentsTest, DriftingImageIsBackAtItsOriginEveryTwoSecondsEitherWay)
{
    // A negative speed has to jump back after the same distance, so the limit applies to the size
    // of the offset and not to its sign.
    for (float speed : {50.0f, -50.0f}) {
        const std::string what = "speed " + std::to_string(speed);
        UIRectangle* rect = MakeRect("water");
        rect->SetAnchoredPosition({10, 20});
        // The position is set before the component is created because that is when originPos is
        // taken from the rectangle.
        auto* image = Placed<CCLoopMovedImage>(rect->Owner(), [&](CCLoopMovedImage& c) {
            c.speedX = speed;
            c.maxOffSetX = 100;
            c.maxOffSetY = 100;
        });
        EXPECT_EQ(image->originPos, (Vector2{10, 20})) << what;

        // 20 frames a second: 2.5 units a frame, 100 units after 40 frames
        for (int period = 0; period < 3; ++period) {
            // After 39 frames the offset is 50 * 1.95 = 97.5, still below 100, which puts x at
            // 107.5, or at -87.5 for the negative speed. The 40th frame reaches the limit.
            Frames(39, 0.05);
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10 + speed * 1.95f) << what << ", just before the jump";
            Frames(1, 0.05);
            // The comparison is exact in all three periods: the jump restores the stored origin,
            // so rounding errors of the drift are not carried into the next period.
            EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, 20})) << what << ", after " << (period + 1) * 2 << " s";
        }
        Engine::DestroyImmediate(rect->Owner());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SmallComponentsTest, DriftingImageWithoutSpeedOrRectangleSaysSo)
{
    // Each object lacks one thing: the first has a limit and a rectangle but no speed, the second
    // a speed but no rectangle.
    Placed<CCLoopMovedImage>(MakeRect("still")->Owner(), [](CCLoopMovedImage& c) { c.maxOffSetX = 100; });
    SceneObject* plain = SceneObject::Create("plain");
    Placed<CCLoopMovedImage>(plain, [](CCLoopMovedImage& c) { c.speedX = 5; });
    // Three frames yield one line for each object, so the error is not repeated every frame.
    Frames(3);
    EXPECT_EQ(errors, (std::vector<std::string>{"CLoopMovedImage param error", "CLoopMovedImage param error"}));
}

// --- ContentSizeFitterExp

struct LimitCase {
    Engine::UI::FitMode mode;
    int axis;
    float asked; // what the layout element asks for (its preferred and minimum size)
    float limit;
    float size; // the fitted size
};

// The fitted size is the smaller of what is asked and the limit: 400 under 300 gives 300, while
// 250 stays 250. This holds for either axis and also for the minimum size, where 150 under 100
// gives 100.
TEST_F(SmallComponentsTest, FitterKeepsTheSizeWithinItsLimit)
{
    using Engine::UI::FitMode;
    // A limit that is not a number counts as no limit, as does -1; both leave the 400 asked for as
    // it is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const LimitCase cases[] = {
        {FitMode::PreferredSize, 0, 250, 300, 250}, {FitMode::PreferredSize, 0, 400, 300, 300},
        {FitMode::PreferredSize, 0, 300, 300, 300}, {FitMode::PreferredSize, 0, 400, -1, 400},
        {FitMode::PreferredSize, 0, 400, nan, 400}, {FitMode::MinSize, 0, 150, 100, 100},
        {FitMode::PreferredSize, 1, 400, 300, 300}, {FitMode::PreferredSize, 1, 400, -1, 400},
    };
    for (const LimitCase& c : cases) {
        const std::string what = "axis " + std::to_string(c.axis) + ", asked " + std::to_string(c.asked) + ", limit " +
                                 std::to_string(c.limit);
        UIRectangle* rect = MakeRect("label");
        // The 10 x 10 start lets the check of the other axis show that fitting one side leaves the
        // other alone.
        rect->SetSizeDelta({10, 10});
        auto* element = rect->Owner()->AttachComponent<Engine::UI::LayoutElement>();
        // Minimum and preferred size get the same value, so the expected size in the table holds
        // whichever of them the mode reads.
        element->SetMinSize(c.axis, c.asked);
        element->SetPreferredSize(c.axis, c.asked);
        auto* fitter = Placed<ContentSizeFitterExp>(rect->Owner(), [&](ContentSizeFitterExp& f) {
            f.SetFit(c.axis, c.mode);
            (c.axis == 0 ? f.m_MaxWidth : f.m_MaxHeight) = c.limit;
        });
        Frames(1);
        EXPECT_EQ(fitter->rectTransform(), rect);
        EXPECT_FLOAT_EQ(c.axis == 0 ? rect->GetRect().width : rect->GetRect().height, c.size) << what;
        EXPECT_FLOAT_EQ(c.axis == 0 ? rect->GetRect().height : rect->GetRect().width, 10) << what << ": other axis";
        Engine::DestroyImmediate(rect->Owner());
    }
}

// Nothing but the limit changes between the frames, so setting it must itself lead to a new
// layout. Taking the limit away brings back the full 400, which shows that the cut size does not
// replace the size asked for.
TEST_F(SmallComponentsTest, FitterTakesANewLimitAtTheNextLayout)
{
    UIRectangle* rect = MakeRect("label");
    rect->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(0, 400);
    auto* fitter = rect->Owner()->AttachComponent<ContentSizeFitterExp>();
    fitter->SetHorizontalFit(Engine::UI::FitMode::PreferredSize);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 400);
    fitter->maxWdith(300);
    EXPECT_EQ(fitter->maxWdith(), 300);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 300);
    fitter->maxWdith(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 400);
}

// --- ImageSeletable

class ImageSeletableTest : public SmallComponentsTest {
protected:
    // These initialisers run before SetUp, so the image is already on the object when the switcher
    // is attached there.
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::Create(64, 64);
    UIRectangle* rect = MakeRect("star");
    Engine::UI::Image* image = rect->Owner()->AttachComponent<Engine::UI::Image>();
    ImageSeletable* selectable = nullptr;

    void SetUp() override
    {
        rect->SetSizeDelta({10, 10});
        selectable = Placed<ImageSeletable>(rect->Owner(), [&](ImageSeletable& s) {
            // Two entries share the name gold but differ in side, 32 and 48, so that a test can
            // tell which of them a search by name took.
            s.m_SeletabeSprites = {Sprite("gold", 32), Sprite("silver", 16), Sprite("gold", 48)};
        });
        Frames(1);
    }
    // Inside this class the plain name Sprite means this method, which is why the engine's type is
    // written out in full.
    std::shared_ptr<Engine::Sprite> Sprite(const std::string& name, float side)
    {
        auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, side, side), {0.5f, 0.5f}, 100);
        sprite->SetName(name);
        return sprite;
    }
    const Engine::Sprite* Shown() const { return image->GetSprite().get(); }
    // Compares by address, so the two sprites named gold count as different ones. The index is not
    // checked and has to be 0 to 2.
    const Engine::Sprite* Entry(int index) const { return selectable->m_SeletabeSprites[index].get(); }
};

TEST_F(ImageSeletableTest, ByIndexShowsTheSpriteAndABadIndexKeepsIt)
{
    selectable->setSprite(1);
    EXPECT_EQ(Shown(), Entry(1));
    EXPECT_TRUE(image->IsEnabled());
    // The values cover an index well past the end, the first one past it (3 of 3 entries) and one
    // below zero. Each adds its own error line, which begins with the object's name, star, without
    // a separator.
    for (int bad : {5, 3, -1}) selectable->setSprite(bad);
    EXPECT_EQ(Shown(), Entry(1));
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(errors, (std::vector<std::string>{"starspriteIndex=5 length=3", "starspriteIndex=3 length=3",
                                                "starspriteIndex=-1 length=3"}));
}

TEST_F(ImageSeletableTest, ByNameTakesTheLastMatchAndAnUnknownNameHidesAnImageWithoutSprite)
{
    selectable->setSprite(std::string("zinc"));
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(image->IsEnabled()) << "no sprite yet: hidden";
    selectable->setSprite(std::string("gold"));
    EXPECT_EQ(Shown(), Entry(2)) << "the last of the two named gold";
    EXPECT_TRUE(image->IsEnabled());
    // The same miss has two outcomes: with no sprite shown the image is switched off, with one
    // shown both sprite and image stay. One error line is expected for the two misses together.
    selectable->setSprite(std::string("zinc"));
    EXPECT_EQ(Shown(), Entry(2)) << "an unknown name keeps the sprite";
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(errors, (std::vector<std::string>{"star missing sprite:zinc"}));
}

TEST_F(ImageSeletableTest, BadIndexWithoutSpriteHidesTheImage)
{
    // Unlike a bad index after a good one, there is no earlier sprite to keep here, so the image
    // is hidden as well as the error logged.
    selectable->setSprite(7);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_EQ(errors, (std::vector<std::string>{"starspriteIndex=7 length=3"}));
}

TEST_F(ImageSeletableTest, NativeSizeOnlyWhenAsked)
{
    // Without the request the rectangle keeps the 10 x 10 of SetUp, although the sprite's side is
    // 32.
    selectable->setSprite(0, false);
    EXPECT_EQ(rect->GetRect().Size(), (Vector2{10, 10}));
    selectable->setSprite(1, true);
    const Vector2 silver = rect->GetRect().Size();
    // Comparing two native sizes keeps the scale from texels to units out of the check: 48 / 16 =
    // 3. Taking the first gold sprite, of 32, would give 2.
    selectable->setSprite(std::string("gold"), true);
    EXPECT_GT(rect->GetRect().width, silver.x) << "the larger gold sprite";
    EXPECT_FLOAT_EQ(rect->GetRect().width / silver.x, 3.0f) << "48 against 16 texels";
}

// --- FPSCounter

struct RateCase {
    int framesPerSecond;
    std::string shown; // the text after a few readings
};

TEST_F(SmallComponentsTest, FrameRateShowsItsColourForTheRate)
{
    const RateCase cases[] = {
        {30, "<color=#00ff00>30 FPS</color>"},
        {15, "<color=#ff0000>15 FPS</color>"},
        {10, "<color=#ffff00>10 FPS</color>"},
    };
    for (const RateCase& c : cases) {
        SceneObject* label = MakeRect("fps")->Owner();
        auto* text = label->AttachComponent<Engine::UI::Text>();
        auto* counter = label->AttachComponent<FPSCounter>();
        // Three times the rate in frames, each one rate-th of a second long, is 3 s of clock time
        // in every case, enough for the reading to settle on the rate.
        Frames(3 * c.framesPerSecond, 1.0 / c.framesPerSecond);
        const std::string what = std::to_string(c.framesPerSecond) + " frames a second";
        EXPECT_EQ(text->GetText(), c.shown) << what;
        EXPECT_EQ(counter->CurrentFps(), c.framesPerSecond) << what;
        Engine::DestroyImmediate(label);
    }
}

// The counter sits on an object with no text component, so its readings must not depend on having
// somewhere to show them. Two seconds at 30 frames a second are stepped.
TEST_F(SmallComponentsTest, FrameRateWithoutTextStillCounts)
{
    auto* counter = SceneObject::Create("fps")->AttachComponent<FPSCounter>();
    Frames(60, 1.0 / 30);
    EXPECT_EQ(counter->CurrentFps(), 30);
}

// --- CUILookAtCamera and BillBoard

TEST_F(SmallComponentsTest, OrientationFollowsTheMainCameraOrAPoint)
{
    auto* camera = SceneObject::Create("Main Camera")->AttachComponent<Engine::Camera>();
    camera->SetPosition({0, 0, -10});
    // The turn of 30 degrees makes the camera's view direction differ from the world's z axis, so
    // an object left unrotated would fail the first check.
    camera->SetRotation(Engine::Quaternion::Euler(0, 30, 0));

    SceneObject* facing = SceneObject::Create("facing");
    facing->GetTransform()->SetPosition({5, 0, 0});
    // This mode takes over the camera's own direction, so the object's place at x = 5 makes no
    // difference to the result.
    Placed<CUILookAtCamera>(facing, [](CUILookAtCamera& c) { c.isFaceCamera = true; });
    SceneObject* away = SceneObject::Create("away");
    // From the camera at (0, 0, -10) to this object is (0, 3, 4), of length 5. The default mode
    // points along that line, away from the camera.
    away->GetTransform()->SetPosition({0, 3, -6});
    away->AttachComponent<CUILookAtCamera>();
    SceneObject* board = SceneObject::Create("board");
    board->GetTransform()->SetPosition({1, 1, 1});
    // The target (1, 1, 5) lies straight ahead of the board at (1, 1, 1), so the expected
    // direction is +z.
    Placed<BillBoard>(board, [](BillBoard& b) {
        b.tx = 1;
        b.ty = 1;
        b.tz = 5;
    });
    SceneObject* camBoard = SceneObject::Create("camera board");
    // With faceMain the direction runs from the board to the camera: (0, 0, -10) less (0, 0, 10)
    // is along -z, the reverse of the sense used by the away object.
    camBoard->GetTransform()->SetPosition({0, 0, 10});
    Placed<BillBoard>(camBoard, [](BillBoard& b) { b.faceMain = true; });
    Frames(1);

    ExpectNear(facing->GetTransform()->Forward(), camera->Forward(), "faces the way the camera looks");
    ExpectNear(away->GetTransform()->Forward(), Vector3{0, 3, 4}.Normalized(), "points away from the camera");
    ExpectNear(board->GetTransform()->Forward(), Vector3{0, 0, 1}, "looks at its point");
    ExpectNear(camBoard->GetTransform()->Forward(), Vector3{0, 0, -1}, "looks at the camera");

    // Recomputed from the new place: the camera less the board is (0, 10, -10), and the away
    // object less the camera is (0, 3, -6) - (0, 10, 0) = (0, -7, -6).
    camera->SetPosition({0, 10, 0}); // the camera moves: the pointing ones follow the next frame
    Frames(1);
    ExpectNear(camBoard->GetTransform()->Forward(), Vector3{0, 10, -10}.Normalized(), "looks at the moved camera");
    ExpectNear(away->GetTransform()->Forward(), Vector3{0, -7, -6}.Normalized(), "away from the moved camera");
}

} // namespace
