// References that read as null after a destroy, and Instantiate remapping references that point
// inside the copied tree.
#include "CoreFixture.h"

#include "platform/core/Lifetime.h"

using namespace CoreTest;
using Engine::Ref;
using Engine::SceneObject;

// The tests take Ref handles to objects and components, destroy or copy the targets, and check
// what the handles then read. DestroyImmediate makes handles null at once, whereas Destroy needs
// the frame to end first. Instantiate copies a whole tree and uses Recorder's VisitReferences to
// redirect target and peer: a reference into the copied tree moves to the matching copy, one that
// leads outside stays as it was. The Recorder's journal also shows which life-cycle calls the
// copies receive.
class References : public LoopTest {};

TEST_F(References, DestroyedObjectReadsAsNullThroughEveryKindOfReference)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    auto* onChild = child->AttachComponent<Recorder>(&journal);
    auto* holder = SceneObject::Create("holder")->AttachComponent<Recorder>(&journal);
    // The holder lies outside the tree that is destroyed, so its fields can still be read
    // afterwards.
    holder->target = child;
    holder->peer = onChild;

    Ref<SceneObject> objectRef = child;
    Ref<Recorder> componentRef = onChild;
    Ref<Engine::Component> baseRef = componentRef;
    // Four handles of different static types now refer to the child or its component, so each
    // level of conversion is checked against the same destroy.
    Ref<Engine::Object> anyRef = Ref<Engine::Object>(child);

    // Only the root is named, but its child and the component on that child go with it.
    Engine::DestroyImmediate(root);
    EXPECT_TRUE(objectRef == nullptr);
    EXPECT_TRUE(componentRef == nullptr);
    EXPECT_TRUE(baseRef == nullptr);
    EXPECT_TRUE(anyRef == nullptr);
    EXPECT_FALSE(holder->target);
    EXPECT_FALSE(holder->peer);
    EXPECT_EQ(SceneObject::Find("root/child"), nullptr);
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
    Frame();
    Frame(); // the memory goes too, and the references still read as null
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(References, AReferenceConvertsUpImplicitlyAndDownOnlyThroughACheckedCast)
{
    static_assert(std::is_convertible_v<Ref<Recorder>, Ref<Engine::Component>>);
    static_assert(std::is_convertible_v<Ref<SceneObject>, Ref<Engine::Object>>);
    // Tests construction, not just implicit conversion, so even an explicit downcast through the
    // constructor must not compile.
    static_assert(!std::is_constructible_v<Ref<Recorder>, Ref<Engine::Component>>);
    static_assert(!std::is_constructible_v<Ref<SceneObject>, Ref<Recorder>>);

    // another kind of component beside the recorder
    struct Other : Engine::Component {
        ENGINE_COMPONENT(Other, "CoreTest.Other")
    };
    SceneObject* object = SceneObject::Create("a");
    Ref<Engine::Component> recorder = object->AttachComponent<Recorder>(&journal);
    Ref<Engine::Component> other = object->AttachComponent<Other>();
    EXPECT_EQ(Engine::RefCast<Recorder>(recorder).Get(), recorder.Get());
    // A cast to the wrong type gives a null reference and does not throw.
    EXPECT_TRUE(Engine::RefCast<Recorder>(other) == nullptr);
    EXPECT_TRUE(Engine::RefCast<SceneObject>(Ref<Engine::Object>(object)) == object);
    Engine::DestroyImmediate(object);
    // The type still matches, but the target is destroyed, so the cast gives null too.
    EXPECT_TRUE(Engine::RefCast<Recorder>(recorder) == nullptr);
}

TEST_F(References, DestroyingAComponentLeavesItsObject)
{
    SceneObject* object = SceneObject::Create("a");
    Ref<Recorder> recorder = object->AttachComponent<Recorder>();
    Engine::Destroy(recorder.Get());
    // The destroy is only queued until a frame has run.
    Frame();
    EXPECT_TRUE(recorder == nullptr);
    EXPECT_EQ(object->FindComponent<Recorder>(), nullptr);
    EXPECT_NE(SceneObject::Find("a"), nullptr);
}

TEST_F(References, InstantiateRemapsInnerReferencesAndKeepsOuterOnes)
{
    SceneObject* outside = SceneObject::Create("outside");
    SceneObject* original = SceneObject::Create("panel");
    SceneObject* label = SceneObject::Create("label", original);
    // An inactive second child, to check that the copy keeps both the child order and the active
    // flag.
    SceneObject::Create("hidden", original)->SetActiveSelf(false);
    auto* head = original->AttachComponent<Recorder>(&journal, "head");
    auto* tail = label->AttachComponent<Recorder>(&journal, "tail");
    head->target = label;   // inside the tree
    head->peer = tail;      // inside the tree
    tail->target = outside; // outside the tree
    original->SetLayer(5);
    // Drops the originals' create and enable entries, so whatever follows comes from the copies,
    // which write to the same journal under the same tags.
    journal.clear();

    SceneObject* copy = Engine::Instantiate(original, outside);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), outside);
    EXPECT_EQ(copy->Layer(), 5);
    ASSERT_EQ(copy->ChildCount(), 2);
    EXPECT_FALSE(copy->Child(1)->IsActiveSelf());
    auto* copiedHead = copy->FindComponent<Recorder>();
    auto* copiedTail = copy->FindChild("label")->FindComponent<Recorder>();
    ASSERT_NE(copiedHead, head);
    EXPECT_EQ(copiedHead->target.Get(), copy->FindChild("label"));
    EXPECT_EQ(copiedHead->peer.Get(), copiedTail);
    // This reference led out of the tree, so the copy shares the original's target, which here is
    // also the copy's new parent.
    EXPECT_EQ(copiedTail->target.Get(), outside);
    // A copy gets an instance id of its own.
    EXPECT_NE(copiedHead->InstanceId(), head->InstanceId());
    // the copies' life cycle runs, the original's does not again
    EXPECT_EQ(journal, (Journal{"head:create", "head:enable", "tail:create", "tail:enable"}));
}

TEST_F(References, InstantiateUnderTheOriginalItselfCopiesTheTreeAsItWas)
{
    SceneObject* original = SceneObject::Create("spawner");
    SceneObject::Create("part", original);
    // The new parent is part of the tree being copied. If the copy were hung under it before its
    // children were read, the copy would find itself among them.
    SceneObject* copy = Engine::Instantiate(original, original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), original);
    ASSERT_EQ(copy->ChildCount(), 1) << "the copy holds what the original held before it was copied";
    EXPECT_EQ(copy->Child(0)->Name(), "part");
    // The original now holds "part" and the copy.
    EXPECT_EQ(original->ChildCount(), 2);
}
