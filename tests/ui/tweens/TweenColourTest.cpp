// The image and material colour tweens: clamped factors, the image found on first use, which
// materials are collected and in what order, and the static begins that start the base's own
// colour tween instead.
#include "UITweenFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/render/Material.h"
#include "platform/tween/ColorTween.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/tweens/TweenImageColor.h"
#include "ui/tweens/TweenMaterialColor.h"

#include <memory>
#include <string>
#include <vector>

using Engine::Color;
using Engine::Material;
using Engine::SceneObject;

namespace {

class TweenColour : public UITweenTest::UITweenTest {
protected:
    static std::shared_ptr<Material> NewMaterial(const std::string& name)
    {
        auto material = std::make_shared<Material>("UIDefault");
        material->SetName(name);
        return material;
    }
    static SceneObject* WithRenderer(const std::string& name, std::vector<std::shared_ptr<Material>> materials,
                                     SceneObject* parent = nullptr)
    {
        SceneObject* object = SceneObject::Create(name);
        if (parent) object->SetParent(parent);
        object->AttachComponent<Engine::ParticleRenderer>()->SetSharedMaterials(std::move(materials));
        return object;
    }
};

const Color kFrom{0.2f, 0.4f, 1.0f, 1.0f};
const Color kTo{1.0f, 0.0f, 0.6f, 0.0f};

// Both colour tweens clamp the factor before blending, so an overshooting curve ends on the end
// colour exactly and one that winds up holds the start colour.
TEST_F(TweenColour, FactorsAreClampedPerChannel)
{
    SceneObject* badge = Engine::UI::UIRectangle::CreateObject("badge");
    auto* image = badge->AttachComponent<Engine::UI::Image>();
    auto* imageTween = badge->AttachComponent<TweenImageColor>();
    SceneObject* gem = WithRenderer("gem", {NewMaterial("gem")});
    auto* materialTween = gem->AttachComponent<TweenMaterialColor>();
    imageTween->from = materialTween->from = kFrom;
    imageTween->to = materialTween->to = kTo;

    struct Case {
        float factor;
        Color expected;
    } cases[] = {
        {-0.3f, kFrom},                   // a wind-up holds the start
        {0.0f, kFrom},                    // the start
        {0.5f, {0.6f, 0.2f, 0.8f, 0.5f}}, // half way, every channel
        {1.0f, kTo},                      // the end
        {1.2f, kTo},                      // an overshoot holds the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        ApplyFactor(*imageTween, c.factor);
        ApplyFactor(*materialTween, c.factor);
        for (Color got : {image->GetColor(), materialTween->Value()}) {
            EXPECT_FLOAT_EQ(got.r, c.expected.r);
            EXPECT_FLOAT_EQ(got.g, c.expected.g);
            EXPECT_FLOAT_EQ(got.b, c.expected.b);
            EXPECT_FLOAT_EQ(got.a, c.expected.a);
        }
    }
}

TEST_F(TweenColour, ImageIsFoundOnFirstUseAndCopiesFindTheirOwn)
{
    SceneObject* plain = Engine::UI::UIRectangle::CreateObject("plain");
    auto* tween = plain->AttachComponent<TweenImageColor>();
    EXPECT_EQ(tween->Value(), Color::black());
    tween->SetValue(Color::red()); // nowhere to go, and no crash

    SceneObject* badge = Engine::UI::UIRectangle::CreateObject("badge");
    auto* image = badge->AttachComponent<Engine::UI::Image>();
    auto* onBadge = badge->AttachComponent<TweenImageColor>();
    onBadge->SetColor(Color::green()); // the first use, a write, finds the image and colours it
    EXPECT_EQ(image->GetColor(), Color::green());
    onBadge->SetStartToCurrentValue();
    image->SetColor(Color::blue());
    onBadge->SetEndToCurrentValue();
    EXPECT_EQ(onBadge->from, Color::green());
    EXPECT_EQ(onBadge->to, Color::blue());
    onBadge->SetCurrentValueToStart();
    EXPECT_EQ(image->GetColor(), Color::green());

    // a copy of the tree colours its own image, not the one the original found
    SceneObject* copy = Engine::Instantiate(badge);
    copy->FindComponent<TweenImageColor>()->SetColor(Color::red());
    EXPECT_EQ(copy->FindComponent<Engine::UI::Image>()->GetColor(), Color::red());
    EXPECT_EQ(image->GetColor(), Color::green());

    // a destroyed image reads as none, not as a dangling one
    Engine::DestroyImmediate(image);
    EXPECT_EQ(onBadge->Value(), Color::black());
}

// Which materials receive the colour: the renderer's shared ones or its own instances; without
// a renderer, with includeChild, the instances of the children's renderers in hierarchy order;
// without either, none. Each gets the main colour and "_TintColor".
TEST_F(TweenColour, MaterialsAreCollectedOnceInOrder)
{
    auto a = NewMaterial("a"), b = NewMaterial("b");
    SceneObject* shared = WithRenderer("shared", {a, b});
    auto* onShared = shared->AttachComponent<TweenMaterialColor>();
    onShared->SetValue(Color::red());
    EXPECT_EQ(onShared->Materials(), (std::vector<std::shared_ptr<Material>>{a, b}));
    for (const auto& m : {a, b}) {
        EXPECT_EQ(m->MainColor(), Color::red()) << m->Name();
        EXPECT_EQ(m->GetColor("_TintColor"), Color::red()) << m->Name();
    }

    auto c = NewMaterial("c");
    SceneObject* own = WithRenderer("own", {c});
    auto* onOwn = own->AttachComponent<TweenMaterialColor>();
    onOwn->shadred = false;
    onOwn->SetValue(Color::green());
    ASSERT_EQ(onOwn->Materials().size(), 1u);
    EXPECT_NE(onOwn->Materials()[0], c) << "an instance of the renderer's own";
    EXPECT_EQ(onOwn->Materials()[0]->MainColor(), Color::green());
    EXPECT_NE(c->MainColor(), Color::green()) << "the shared material is left alone";

    // no renderer on the object: the children's, depth first, each one's own instances
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* first = WithRenderer("first", {NewMaterial("first")}, parent);
    WithRenderer("grandchild", {NewMaterial("grandchild")}, first);
    WithRenderer("second", {NewMaterial("second1"), NewMaterial("second2")}, parent);
    auto* onParent = parent->AttachComponent<TweenMaterialColor>();
    onParent->includeChild = true;
    onParent->SetValue(Color::blue());
    std::vector<std::string> order;
    for (const auto& m : onParent->Materials()) order.push_back(m->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"first (Instance)", "grandchild (Instance)", "second1 (Instance)",
                                               "second2 (Instance)"}));
    EXPECT_EQ(onParent->Value(), Color::blue());

    // collected once: a renderer added later is not seen
    WithRenderer("late", {NewMaterial("late")}, parent);
    onParent->SetValue(Color::white());
    EXPECT_EQ(onParent->Materials().size(), 4u);

    // without includeChild the children do not count: nothing changes and the value reads black
    SceneObject* bare = SceneObject::Create("bare");
    auto d = NewMaterial("d");
    WithRenderer("child", {d}, bare);
    auto* onBare = bare->AttachComponent<TweenMaterialColor>();
    Color before = d->MainColor();
    onBare->SetValue(Color::red());
    EXPECT_EQ(d->MainColor(), before);
    EXPECT_EQ(onBare->Value(), Color::black());
    onBare->AddMaterial(d); // by hand
    onBare->SetValue(Color::red());
    EXPECT_EQ(d->MainColor(), Color::red());
}

// The static begins of both colour components start the base's colour tween on the object and
// return it; it colours the object's graphic.
TEST_F(TweenColour, BeginStartsTheBaseColourTween)
{
    SceneObject* badge = Engine::UI::UIRectangle::CreateObject("badge");
    auto* image = badge->AttachComponent<Engine::UI::Image>();
    image->SetColor(Color::black());
    Engine::ColorTween* fade = TweenImageColor::Begin(badge, 1.0f, Color::white());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(badge->FindComponent<TweenImageColor>(), nullptr);
    EXPECT_EQ(fade->from, Color::black());
    Frames(30);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-5f);

    Engine::ColorTween* again = TweenMaterialColor::Begin(badge, 0.0f, Color::red());
    EXPECT_EQ(again, fade) << "the same base colour tween, begun again";
    EXPECT_EQ(badge->FindComponent<TweenMaterialColor>(), nullptr);
    EXPECT_EQ(image->GetColor(), Color::red()) << "duration 0: the end at once";
    EXPECT_TRUE(again->IsFinished());
    EXPECT_FALSE(again->IsEnabled());
    Frames(30);
    EXPECT_EQ(image->GetColor(), Color::red());

    EXPECT_EQ(TweenImageColor::Begin(nullptr, 1.0f, Color::red()), nullptr);
}

} // namespace
