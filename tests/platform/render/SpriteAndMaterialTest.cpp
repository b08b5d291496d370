// Sprites' texture coordinates and checks, materials' values, copies and defaults, the packaged
// materials, the global shader values, and a renderer component's shared and own materials.
#include "platform/core/Lifetime.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/base/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// EXPECT_FLOAT_EQ allows 4 units in the last place, so quotients such as 26 / 64 need not be
// computed in the same way on both sides.
void ExpectVector(Vector4 actual, Vector4 expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// A concrete Renderer that adds no behaviour, so the tests exercise the base class's handling of
// materials. The default constructor is spelled out because declaring the copy constructor
// suppresses the implicit one.
class MeshLikeRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshLikeRenderer, "RenderTest.MeshLikeRenderer")
public:
    MeshLikeRenderer() = default;
    MeshLikeRenderer(const MeshLikeRenderer&) = default;
};

} // namespace

// Derives each value from the rectangle by hand, then checks the defaults of the shorter Create
// call.
TEST(Sprite, TextureCoordinatesBorderAndSizesComeFromItsRectangle)
{
    auto texture = Texture::Create(64, 64, TextureFormat::ARGB32, false, "atlas");
    auto sprite = Sprite::Create(texture, Rect(16, 32, 16, 32), Vector2(0.5f, 0.5f), 100, 0, SpriteMeshType::FullRect,
                                 Vector4(2, 4, 6, 8));
    // The corners divided by the texture's size: 16 / 64 and 32 / 64 for the lower left, 32 / 64
    // and 64 / 64 for the upper right.
    ExpectVector(sprite->OuterUV(), {0.25f, 0.5f, 0.5f, 1.0f});
    // The border is given as left, bottom, right, top and moves each edge inwards: 16 + 2, 32 + 4,
    // 32 - 6 and 64 - 8, each over 64.
    ExpectVector(sprite->InnerUV(), {18 / 64.0f, 36 / 64.0f, 26 / 64.0f, 56 / 64.0f});
    EXPECT_EQ(sprite->NativeSize(), Vector2(16, 32));
    // Counted from the rectangle's own corner and not the texture's: half of 16 by 32.
    EXPECT_EQ(sprite->PivotInTexels(), Vector2(8, 16));
    // Texels divided by the 100 pixels per unit: 16 / 100 and 32 / 100.
    EXPECT_EQ(sprite->SizeInUnits(), Vector2(0.16f, 0.32f));
    EXPECT_EQ(sprite->GetTexture(), texture.get());

    // the atlas: a cell at the origin, pivot at the rectangle's origin corner
    auto packed = Sprite::Create(texture, Rect(0, 0, 40, 30), Vector2(0, 0), 100);
    EXPECT_EQ(packed->PivotInTexels(), Vector2(0, 0));
    ExpectVector(packed->OuterUV(), {0, 0, 40 / 64.0f, 30 / 64.0f});
    EXPECT_EQ(packed->MeshType(), SpriteMeshType::FullRect);
    EXPECT_EQ(packed->Extrude(), 0u);
}

TEST(Sprite, BadRectanglesBordersAndScalesAreRefused)
{
    auto texture = Texture::Create(64, 32);
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 8, 8), {}), ArgumentNullException);
    struct Case {
        Rect rect;
        Vector4 border;
        float pixelsPerUnit;
    };
    // Each entry breaks one rule on a 64 by 32 texture: past the right edge (60 + 8), past the top
    // (30 + 8), a negative origin, no width, borders wider than the sprite (5 + 5 over 8), a
    // negative border, and a scale of zero. The first entry names Case to fix the list's type, so
    // the others can be plain braces.
    for (Case c : {Case{Rect(60, 0, 8, 8), {}, 100},
                   {Rect(0, 30, 8, 8), {}, 100},
                   {Rect(-1, 0, 8, 8), {}, 100},
                   {Rect(0, 0, 0, 8), {}, 100},
                   {Rect(0, 0, 8, 8), {5, 0, 5, 0}, 100},
                   {Rect(0, 0, 8, 8), {-1, 0, 0, 0}, 100},
                   {Rect(0, 0, 8, 8), {}, 0}})
        EXPECT_THROW(Sprite::Create(texture, c.rect, {}, c.pixelsPerUnit, 0, SpriteMeshType::FullRect, c.border),
                     ArgumentException)
            << c.rect.ToString();
}

TEST(Sprite, ItsTextureReadsAsNullOnceDestroyed)
{
    auto texture = Texture::Create(8, 8);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), {});
    // The test still holds its shared_ptr, so the null comes from the texture being destroyed and
    // not from its last owner letting go.
    DestroyImmediate(texture.get());
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->TextureHandle(), nullptr);
}

// Sets a value of each kind, copies, and then changes the copy to see that nothing reaches the
// original.
TEST(Material, ACopyHasEveryValueAndChangesAloneWhileTexturesStayShared)
{
    auto texture = Texture::Create(4, 4);
    Material original("UIDefault");
    original.SetColor("_Color", Color(0.5f, 0.25f, 1, 1));
    original.SetVector("_ClipRect", {1, 2, 3, 4});
    original.SetFloat("_UseClipRect", 1);
    original.SetTexture("_MainTex", texture);
    original.SetRenderQueue(2000);

    auto copy = std::make_shared<Material>(original);
    // The copy is an object of its own with a new id, though it keeps the name.
    EXPECT_NE(copy->InstanceId(), original.InstanceId());
    EXPECT_EQ(copy->Name(), "UIDefault");
    EXPECT_EQ(copy->ShaderName(), "UIDefault");
    // The colour was set as `_Color` and is read through MainColor, so this also ties the two
    // together; `_MainTex` and MainTexture are tied in the same way below.
    EXPECT_EQ(copy->MainColor(), Color(0.5f, 0.25f, 1, 1));
    ExpectVector(copy->GetVector("_ClipRect"), {1, 2, 3, 4});
    EXPECT_EQ(copy->GetFloat("_UseClipRect"), 1);
    EXPECT_EQ(copy->MainTexture(), texture.get());
    EXPECT_EQ(copy->RenderQueue(), 2000);

    copy->SetMainColor(Color(0, 0, 0, 0.75f));
    copy->SetFloat("_UseClipRect", 0);
    EXPECT_EQ(original.MainColor(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(original.GetFloat("_UseClipRect"), 1);
    // Setting null drops the texture from the copy only. The two materials share the texture
    // object, not the slot that refers to it.
    copy->SetTexture("_MainTex", nullptr);
    EXPECT_EQ(original.MainTexture(), texture.get());
    EXPECT_EQ(copy->MainTexture(), nullptr);
}

TEST(Material, UnsetValuesReadTheShadersDefaultsAndUnknownShadersAreRefused)
{
    Material particle("Particle");
    EXPECT_TRUE(particle.HasProperty("_ClipRect"));
    EXPECT_TRUE(particle.HasProperty("_UseClipRect"));
    EXPECT_EQ(particle.GetFloat("_UseClipRect"), 0);
    EXPECT_EQ(particle.GetColor("_TintColor"), Color(1, 1, 1, 1));
    EXPECT_EQ(particle.Shader().FindProperty("_ClipRect")->type, ShaderPropertyType::Vector);
    // A name the shader does not declare is no error when read: it gives zeros. An unknown shader
    // name, in contrast, throws from the constructor.
    EXPECT_FALSE(particle.HasProperty("_Nothing"));
    EXPECT_EQ(particle.GetColor("_Nothing"), Color(0, 0, 0, 0));
    EXPECT_EQ(particle.RenderQueue(), 3000);
    // Written as try and catch because the message is checked too, which EXPECT_THROW cannot do.
    // FAIL is reached only if the constructor returns.
    try {
        Material missing("NoSuchShader");
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "there is no shader named \"NoSuchShader\"");
    }
}

TEST(Material, ThePackagedMaterialsAreThereByNameAndShared)
{
    for (const char* name : {"UIDefault", "UnlitBlur", "KawaseBlur", "Copy", "Particle"}) {
        auto material = PackagedMaterials::Find(name);
        // Fatal, since the next line would dereference a null pointer.
        ASSERT_TRUE(material) << name;
        EXPECT_EQ(material->Name(), name);
        EXPECT_EQ(PackagedMaterials::Find(name), material) << "one shared instance";
    }
    // A missing name gives null instead of an exception, so callers have to check before they copy
    // the result.
    EXPECT_EQ(PackagedMaterials::Find("Missing"), nullptr);
    EXPECT_EQ(PackagedMaterials::DefaultUI()->ShaderName(), "UIDefault");
    // the blur mask: a new copy of the packaged one, tinted, leaves the packaged one alone
    auto mask = std::make_shared<Material>(*PackagedMaterials::Find("UnlitBlur"));
    mask->SetMainColor(Color(0, 0, 0, 0.75f));
    // Every user of Find gets this same instance, so a tint that leaked into it would show in all
    // of them. White is its untouched colour.
    EXPECT_EQ(PackagedMaterials::Find("UnlitBlur")->MainColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(mask->HasProperty("_blurTexture"));
}

TEST(ShaderGlobals, ValuesAreKeptByNameUntilCleared)
{
    // The values are static, so ones left by an earlier test are removed first.
    ShaderGlobals::Clear();
    auto texture = Texture::Create(2, 2);
    ShaderGlobals::SetFloat("_offset", 2.5f);
    ShaderGlobals::SetVector("_Wind", {1, 0, 0, 0});
    ShaderGlobals::SetTexture("_blurTexture", texture);
    EXPECT_EQ(ShaderGlobals::GetFloat("_offset"), 2.5f);
    EXPECT_EQ(ShaderGlobals::GetVector("_Wind"), Vector4(1, 0, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetTexture("_blurTexture"), texture.get());
    // An unset float reads as 0, the same as one set to 0. Find, used at the end, tells the two
    // apart by returning null.
    EXPECT_EQ(ShaderGlobals::GetFloat("_unset"), 0.0f);
    DestroyImmediate(texture.get());
    EXPECT_EQ(ShaderGlobals::GetTexture("_blurTexture"), nullptr) << "a destroyed texture reads as none";
    ShaderGlobals::Clear();
    EXPECT_EQ(ShaderGlobals::Find("_offset"), nullptr);
}

// Two renderers share one material; the first then asks for its own, and the test follows who sees
// which change and what is destroyed with the renderer.
TEST(Renderer, OwnMaterialsAreCopiesMadeOnFirstAccessThatLeaveTheSharedOnesAlone)
{
    PlayerLoop loop(std::make_shared<ManualClock>());
    auto shared = std::make_shared<Material>("Particle");
    shared->SetColor("_TintColor", Color(1, 0, 0, 1));
    auto* first = SceneObject::Create("first")->AttachComponent<MeshLikeRenderer>();
    auto* second = SceneObject::Create("second")->AttachComponent<MeshLikeRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);
    EXPECT_EQ(first->SharedMaterial(), shared.get());
    // Reading SharedMaterial makes no copy; only GetMaterial does.
    EXPECT_FALSE(first->HasOwnMaterials());

    // This first call copies the shared material, values included, and puts the copy in its place
    // on this renderer. Later calls return the same copy.
    Material* own = first->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    // The suffix comes from GetMaterial; a plain copy of a Material keeps its name unchanged.
    EXPECT_EQ(own->Name(), "Particle (Instance)");
    EXPECT_EQ(own->GetColor("_TintColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(first->GetMaterial(), own) << "made once";
    EXPECT_EQ(first->SharedMaterial(), own) << "the renderer draws with its own from then on";
    own->SetColor("_TintColor", Color(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor("_TintColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(second->SharedMaterial(), shared.get());

    // A Ref compares equal to null once its object is destroyed, so it can be asked after the next
    // line, when the raw pointer may no longer be used.
    Ref<Material> ownRef = own;
    // Destroying the scene object takes its component along, and the component takes the material
    // it made. The shared one belongs to others and must survive.
    DestroyImmediate(first->Owner());
    EXPECT_TRUE(ownRef == nullptr) << "the instance goes with its renderer";
    EXPECT_FALSE(shared->IsDestroyed());
}
