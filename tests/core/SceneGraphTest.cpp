// Hierarchy, sibling order, look-ups by name and path, and the type registry.
#include "CoreFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/TypeRegistry.h"

using namespace CoreTest;
using Engine::SceneObject;

// Registers Recorder under a module name for the registry test at the end; the other tests attach
// components directly. They build small trees in the fixture's loop and check parents, child order
// and look-ups after each change. A global Find sees active objects alone, while FindChild also
// reaches inactive ones. Moving an object can change whether it is active in the tree, and its
// components are then enabled or disabled.
ENGINE_REGISTER_COMPONENT("CoreTestModule", Recorder);

class SceneGraph : public LoopTest {};

TEST_F(SceneGraph, FindByNameAndPathSeesOnlyActiveObjects)
{
    SceneObject* ui = SceneObject::Create("UIRoot");
    SceneObject* text = SceneObject::Create("Text", ui);
    SceneObject* hidden = SceneObject::Create("Hidden", ui);
    hidden->SetActiveSelf(false);
    struct Case {
        const char* query;
        SceneObject* expected;
    };
    // A leading slash makes no difference, and a bare name also finds an object below the root. An
    // inactive object gives null by path and by name alike.
    for (Case c : {Case{"UIRoot/Text", text}, Case{"/UIRoot/Text", text}, Case{"Text", text}, Case{"UIRoot", ui},
                   Case{"UIRoot/Hidden", nullptr}, Case{"Hidden", nullptr}, Case{"UIRoot/Nope", nullptr},
                   Case{"Nope/Text", nullptr}})
        EXPECT_EQ(SceneObject::Find(c.query), c.expected) << c.query;
    EXPECT_EQ(ui->FindChild("Hidden"), hidden) << "a child look-up also finds inactive children";
    EXPECT_EQ(text->Path(), "UIRoot/Text");
}

TEST_F(SceneGraph, ReparentingAndSiblingOrder)
{
    SceneObject* list = SceneObject::Create("list");
    SceneObject* a = SceneObject::Create("a", list);
    SceneObject* b = SceneObject::Create("b", list);
    SceneObject* c = SceneObject::Create("c", list);
    c->SetAsFirstSibling();
    EXPECT_EQ(list->Child(0), c);
    // The order is now c, a, b.
    EXPECT_EQ(a->SiblingIndex(), 1);
    // An index past the end is cut to the last place, which gives c, b, a.
    a->SetSiblingIndex(99);
    EXPECT_EQ(list->Child(2), a);
    b->SetParent(nullptr);
    EXPECT_EQ(list->ChildCount(), 2);
    EXPECT_EQ(b->Parent(), nullptr);
    // c is a child of list, so the request is ignored and list stays at the root.
    list->SetParent(c); // a cycle: refused
    EXPECT_EQ(list->Parent(), nullptr);
}

TEST_F(SceneGraph, ReparentingUnderAnInactiveParentDisables)
{
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->SetActiveSelf(false);
    SceneObject* item = SceneObject::Create("item");
    item->AttachComponent<Recorder>(&journal);
    item->SetParent(hidden);
    item->SetParent(nullptr);
    // The moves bring one disable and one enable; create is not repeated.
    EXPECT_EQ(journal, (Journal{"create", "enable", "disable", "enable"}));
}

TEST_F(SceneGraph, TypeRegistryCreatesByFullNameInAModule)
{
    auto made = Engine::TypeRegistry::Create("CoreTestModule", "CoreTest.Recorder");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullName(), "CoreTest.Recorder");
    // The module is part of the key, so the same full name under another module finds nothing.
    EXPECT_EQ(Engine::TypeRegistry::Create("OtherModule", "CoreTest.Recorder"), nullptr);
    EXPECT_EQ(Engine::TypeRegistry::Find("CoreTestModule", "CoreTest.Recorder")->ShortName(), "Recorder");
    SceneObject* object = SceneObject::Create("o");
    // A component made by the registry belongs to no object until it is attached, after which it
    // is found by its short and its full name.
    object->Attach(made);
    EXPECT_EQ(object->FindComponentByName("Recorder"), made.get());
    EXPECT_EQ(object->FindComponentByName("CoreTest.Recorder"), made.get());
}
