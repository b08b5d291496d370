// The transform on every object: world placement through rotated and scaled parents, the cache
// following changes above it, re-parenting with the local values or the world placement kept,
// copies, the hierarchy notices layouts rely on, scene-wide look-ups, the random source and the
// stopwatch.
#include "CoreFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Random.h"
#include "platform/core/SceneQuery.h"
#include "platform/core/Stopwatch.h"
#include "platform/core/Transform.h"

#include <cmath>

using namespace CoreTest;
using Engine::ParentPlacement;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Compares each component on its own against an absolute tolerance, which absorbs the rounding
// that rotations bring in. The checks are non-fatal, so one failed placement still lets the later
// steps of a test report theirs.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Notes the hierarchy notices it hears.
class HierarchyListener : public Engine::Component {
    ENGINE_COMPONENT(HierarchyListener, "CoreTest.HierarchyListener")
public:
    HierarchyListener() = default;
    explicit HierarchyListener(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void OnChildrenChanged() override { journal_->push_back(tag_ + ":children"); }
    void OnParentChanged() override { journal_->push_back(tag_ + ":parent"); }

private:
    // Borrowed, so it has to outlive the listener. The listeners of a test share one journal,
    // which is how the order of notices between different objects becomes visible.
    Journal* journal_ = nullptr;
    std::string tag_;
};

// A component holding references into a tree, for copies.
class Holder : public Engine::Component {
    ENGINE_COMPONENT(Holder, "CoreTest.Holder")
public:
    Engine::Ref<Transform> inside;
    Engine::Ref<Transform> outside;
    // Hands over both references alike. Which of them ends up redirected in a copy depends on
    // where its target lies, not on anything this component says.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override
    {
        visitor(inside);
        visitor(outside);
    }
};

} // namespace

class TransformTest : public LoopTest {};

TEST_F(TransformTest, WorldPlacementGoesThroughRotatedScaledParentsAndFollowsThem)
{
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    Transform* p = parent->GetTransform();
    Transform* c = child->GetTransform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward()));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({1, 0, 0});
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), the scale makes it (0, 2, 0), and the
    // parent's position adds up to (10, 2, 0).
    ExpectNear(c->Position(), {10, 2, 0}, "child through the parent");
    // The inverse undoes the same steps backwards: (10, 4, 0) less the child's (10, 2, 0) is (0,
    // 2, 0), turned back (2, 0, 0), halved (1, 0, 0).
    ExpectNear(c->WorldToLocalPoint({10, 4, 0}), {1, 0, 0}, "world to local, in the scaled space");
    ExpectNear(c->LocalToWorldPoint(c->WorldToLocalPoint({3, -7, 5})), {3, -7, 5}, "round trip");
    ExpectNear(c->Right(), {0, 1, 0}, "the child's x axis turned with the parent");
    ExpectNear(c->LossyScale(), {2, 2, 2}, "scale through the parent");

    // the child's cached matrix follows a later move of the parent
    p->SetLocalPosition({0, 5, 0});
    // Position() was already read before the move, so a stale cached matrix would still answer
    // (10, 2, 0). The offset (0, 2, 0) now starts from (0, 5, 0).
    ExpectNear(c->Position(), {0, 7, 0}, "after the parent moved");
    p->SetRotation(Quaternion::identity());
    ExpectNear(c->Position(), {2, 5, 0}, "after the parent turned back");

    // Without the turn the inverse is a subtraction and a halving: (4, 4, 4) less (0, 5, 0) is (4,
    // -1, 4), which gives the local (2, -0.5, 2).
    c->SetPosition({4, 4, 4});
    ExpectNear(c->LocalPosition(), {2, -0.5f, 2}, "a world position written through the parent");
    c->LookAt({4, 4, 10});
    ExpectNear(c->Forward(), {0, 0, 1}, "looking at a point straight ahead");
    // Takes a direction where LookAt takes a point. From the child's place at (4, 4, 4) the two
    // readings of (1, 0, 0) would give different results.
    c->FaceDirection({1, 0, 0});
    ExpectNear(c->Forward(), {1, 0, 0}, "facing a direction");
}

TEST_F(TransformTest, ReparentingKeepsTheLocalValuesOrTheWorldPlacement)
{
    SceneObject* from = SceneObject::Create("from");
    from->GetTransform()->SetLocalPosition({3, 1, 0});
    SceneObject* to = SceneObject::Create("to");
    to->GetTransform()->SetLocalPosition({-5, 2, 1});
    to->GetTransform()->SetLocalRotation(Quaternion::AngleAxis(30, Vector3::forward()));
    to->GetTransform()->SetLocalScale({2, 2, 1});

    // Each placement gets a new item under the same start parent. The target is moved, turned and
    // scaled, so keeping the local values and keeping the world placement cannot give the same
    // answer by chance.
    for (ParentPlacement placement : {ParentPlacement::KeepLocal, ParentPlacement::KeepWorld}) {
        SceneObject* item = SceneObject::Create("item", from);
        Transform* t = item->GetTransform();
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(Quaternion::AngleAxis(10, Vector3::forward()));
        Vector3 world = t->Position();
        // Both world points must be taken before SetParent. The corner lies off the item's origin,
        // so it also shows a wrong rotation or scale that the position alone would hide.
        Vector3 corner = t->LocalToWorldPoint({1, 1, 0});
        t->SetParent(to->GetTransform(), placement);
        EXPECT_EQ(item->Parent(), to);
        if (placement == ParentPlacement::KeepLocal) {
            ExpectNear(t->LocalPosition(), {1, 2, 3}, "local position kept");
            EXPECT_EQ(t->LocalRotation(), Quaternion::AngleAxis(10, Vector3::forward()));
        } else {
            ExpectNear(t->Position(), world, "world position kept");
            ExpectNear(t->LocalToWorldPoint({1, 1, 0}), corner, "a point of the object stays where it was");
            // The old parent has unit scale, so the world scale to keep is 1. Under the new
            // parent's (2, 2, 1) that takes a local scale of (0.5, 0.5, 1).
            ExpectNear(t->LossyScale(), {1, 1, 1}, "world scale kept");
            // The old parent is not turned, so the world rotation to keep equals the local 10
            // degrees. Under a parent turned by 30 the local rotation has to become -20.
            EXPECT_EQ(t->Rotation(), Quaternion::AngleAxis(10, Vector3::forward()));
        }
    }
}

TEST_F(TransformTest, CopiesTakeTheTransformValuesAndPointInsideReferencesAtTheCopies)
{
    SceneObject* outside = SceneObject::Create("outside");
    SceneObject* original = SceneObject::Create("original");
    SceneObject* part = SceneObject::Create("part", original);
    part->GetTransform()->SetLocalPosition({7, 8, 9});
    part->GetTransform()->SetLocalScale({1, 3, 1});
    auto* holder = original->AttachComponent<Holder>();
    holder->inside = part->GetTransform();
    holder->outside = outside->GetTransform();

    // The object passed along here is also the target of the outer reference. It is not part of
    // the copied tree, so that reference must still point at it afterwards.
    SceneObject* copy = Engine::Instantiate(original, outside);
    SceneObject* copiedPart = copy->FindChild("part");
    ASSERT_NE(copiedPart, nullptr);
    ExpectNear(copiedPart->GetTransform()->LocalPosition(), {7, 8, 9}, "copied position");
    ExpectNear(copiedPart->GetTransform()->LocalScale(), {1, 3, 1}, "copied scale");
    auto* copiedHolder = copy->FindComponent<Holder>();
    EXPECT_EQ(copiedHolder->inside.Get(), copiedPart->GetTransform());
    EXPECT_EQ(copiedHolder->outside.Get(), outside->GetTransform());

    // the transform goes with its object, never alone
    Engine::Ref<Transform> ref = copiedPart->GetTransform();
    // The Ref tests true only while its target lives, so it shows that this call left the
    // transform in place without using a pointer that may be dead.
    Engine::DestroyImmediate(copiedPart->GetTransform());
    EXPECT_TRUE(ref);
    Engine::DestroyImmediate(copiedPart);
    EXPECT_FALSE(ref);
}

TEST_F(TransformTest, EnabledComponentsHearOfChangedChildrenAndParents)
{
    SceneObject* list = SceneObject::Create("list");
    list->AttachComponent<HierarchyListener>(&journal, "list");
    SceneObject* other = SceneObject::Create("other");
    other->AttachComponent<HierarchyListener>(&journal, "other");
    SceneObject* a = SceneObject::Create("a", list);
    SceneObject* b = SceneObject::Create("b", list);
    SceneObject* leaf = SceneObject::Create("leaf", b);
    leaf->AttachComponent<HierarchyListener>(&journal, "leaf");
    // Creating the children above already sent notices to the list, which must not count towards
    // the first step.
    journal.clear();

    // The steps run in order on the same objects and build on each other: the second reorder
    // changes nothing only because the first one already put b in front, and a is destroyed last.
    struct Step {
        const char* what;
        std::function<void()> change;
        // The exact notices in their exact order. For the move that is the old parent, the new
        // parent, then the leaf, which hears of it although its own direct parent is still b.
        Journal heard;
    } steps[] = {
        {"add", [&] { SceneObject::Create("c", list); }, {"list:children"}},
        {"reorder", [&] { b->SetAsFirstSibling(); }, {"list:children"}},
        {"reorder to where it is", [&] { b->SetAsFirstSibling(); }, {}},
        {"deactivate", [&] { a->SetActiveSelf(false); }, {"list:children"}},
        {"activate", [&] { a->SetActiveSelf(true); }, {"list:children"}},
        {"move away", [&] { b->SetParent(other); }, {"list:children", "other:children", "leaf:parent"}},
        {"destroy", [&] { Engine::DestroyImmediate(a); }, {"list:children"}},
    };
    for (Step& step : steps) {
        journal.clear();
        step.change();
        EXPECT_EQ(journal, step.heard) << step.what;
    }

    // a disabled component hears nothing
    list->FindComponent<HierarchyListener>()->SetEnabled(false);
    // The last step left a notice behind; without clearing it the empty check below would fail.
    journal.clear();
    SceneObject::Create("d", list);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TransformTest, SceneWideLookUpsSeeTheActiveAndTheKeptScene)
{
    // Created before the others, yet expected after them, so the look-ups are shown to order by
    // scene and not by age.
    SceneObject* kept = SceneObject::Create("kept");
    auto* keptRecorder = kept->AttachComponent<Recorder>();
    kept->KeepAcrossScenes();
    SceneObject* shown = SceneObject::Create("shown");
    SceneObject* inner = SceneObject::Create("inner", shown);
    auto* innerRecorder = inner->AttachComponent<Recorder>();
    SceneObject* hidden = SceneObject::Create("hidden");
    auto* hiddenRecorder = hidden->AttachComponent<Recorder>();
    // Inactive objects are left out unless the look-up is called with true, where this one takes
    // its place among the active scene's objects, ahead of the kept scene.
    hidden->SetActiveSelf(false);

    EXPECT_EQ(Engine::FindFirstComponent<Recorder>(), innerRecorder) << "the active scene comes first";
    EXPECT_EQ(Engine::FindAllComponents<Recorder>(), (std::vector<Recorder*>{innerRecorder, keptRecorder}));
    EXPECT_EQ(Engine::FindAllComponents<Recorder>(true),
              (std::vector<Recorder*>{innerRecorder, hiddenRecorder, keptRecorder}));
    loop.LoadScene("next", nullptr);
    EXPECT_EQ(Engine::FindFirstComponent<Recorder>(), keptRecorder);
}

TEST(RandomTest, ASeedFixesTheSequenceAndRangesHoldTheirBounds)
{
    Engine::Random::SetSeed(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Engine::Random::Range(0.0f, 0.2f));
    Engine::Random::SetSeed(42);
    // Compared exactly, since the same seed must repeat the very same values and not merely close
    // ones.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Engine::Random::Range(0.0f, 0.2f), first[static_cast<size_t>(i)]);
    for (float v : first) {
        EXPECT_GE(v, 0.0f);
        // The float range may return its upper bound, while the whole-number range below must stay
        // under its own.
        EXPECT_LE(v, 0.2f);
    }
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        int v = Engine::Random::Range(-1, 2);
        // Fatal checks, because v + 1 is used as an index: -1, 0 and 1 map to slots 0, 1 and 2,
        // and any other value would write outside the array.
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen[v + 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty range gives its lower bound, and a float range written backwards gives its first
    // argument.
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
    EXPECT_EQ(Engine::Random::Range(3.0f, 1.0f), 3.0f);
}

TEST(StopwatchTest, AddsUpTheRunsInMilliseconds)
{
    // Time moves only through Advance, in seconds, so the expected milliseconds do not depend on
    // the machine's speed.
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Stopwatch watch(clock);
    clock->Advance(1.0);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0) << "not started";
    watch.Start();
    clock->Advance(0.3);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 300);
    watch.Stop();
    clock->Advance(5.0);
    watch.Start();
    clock->Advance(0.0425);
    // The two runs add up to 300 + 42.5 ms, reported as 342. The five seconds spent stopped are
    // not counted.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 342);
    // Drops the 342 ms and keeps running, so the next millisecond counts from zero; Reset below
    // also clears but leaves the watch stopped.
    watch.Restart();
    clock->Advance(0.001);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1);
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}
