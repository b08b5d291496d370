// The scene look-ups: paths up to a stop name, the depth-first bone search, and the cache of
// objects by name that looks again once its object is destroyed.
#include "EffectsFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "ui/widgets/ContainerUtil.h"

using namespace EffectsTest;
using Engine::SceneObject;

namespace {

// The look-up cache is static and outlives each test's objects, so it is emptied on both sides of
// every test. Otherwise an entry stored under "hud" by one test could answer a look-up in the
// next.
class ContainerUtilTest : public EffectsTestBase {
protected:
    void SetUp() override { ContainerUtil::clearAll(); }
    void TearDown() override { ContainerUtil::clearAll(); }
};

struct NameCase {
    const char* object;
    const char* stopName;
    const char* expected;
};

TEST_F(ContainerUtilTest, GenNameWalksUpToTheStopName)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* panel = SceneObject::Create("panel", root);
    SceneObject* list = SceneObject::Create("list", panel);
    SceneObject* item = SceneObject::Create("item", list);
    // The stop name itself is left out of the path: from item, the walk takes "item", then "list",
    // and ends at "panel", giving "list/item". A stop name that is never met lets the walk run on
    // to the root.
    const NameCase cases[] = {
        {"item", "panel", "list/item"}, {"item", "nowhere", "root/panel/list/item"},
        {"item", "list", "item"},       {"item", "item", "root/panel/list/item"}, // its own name is no stop
        {"list", "root", "panel/list"}, {"root", "panel", "root"},
    };
    for (const NameCase& c : cases) {
        // Only "item" and "list" are told apart here and every other name falls through to root,
        // so a new row for "panel" needs its own branch.
        SceneObject* go = std::string(c.object) == "item" ? item : std::string(c.object) == "list" ? list : root;
        EXPECT_EQ(ContainerUtil::genName(go, c.stopName), c.expected) << c.object << " stop " << c.stopName;
    }
    EXPECT_EQ(ContainerUtil::genName(nullptr, "root"), "");
}

struct BoneCase {
    const char* bone;
    const char* expectedPath; // nullptr: none
};

TEST_F(ContainerUtilTest, FindBoneTransformSearchesDepthFirstWithTheDirectMatchFirst)
{
    // The order of creation matters: spine comes before hips and arm_l before arm_r, and the
    // expected paths rely on children being searched in that order.
    SceneObject* body = SceneObject::Create("body");
    SceneObject* spine = SceneObject::Create("spine", body);
    SceneObject* armL = SceneObject::Create("arm_l", spine);
    SceneObject* handL = SceneObject::Create("hand", armL);
    SceneObject::Create("tip", handL);
    SceneObject* armR = SceneObject::Create("arm_r", spine);
    SceneObject::Create("hand", armR);
    SceneObject* hips = SceneObject::Create("hips", body);
    SceneObject::Create("tip", hips);
    SceneObject* leg = SceneObject::Create("leg", hips);
    SceneObject::Create("spine", leg);
    armL->SetActiveSelf(false); // inactive bones are found too

    const BoneCase cases[] = {
        {"spine", "body/spine"},                 // the direct child, not the one below the leg
        {"hand", "body/spine/arm_l/hand"},       // the first in depth-first order
        {"arm_r/hand", "body/spine/arm_r/hand"}, // a relative path below a child
        {"tip", "body/spine/arm_l/hand/tip"},    // deep in the first child before shallow in the second
        {"leg/spine", "body/hips/leg/spine"},
        {"tail", nullptr},
    };
    for (const BoneCase& c : cases) {
        Engine::Transform* found = ContainerUtil::findBoneTransform(body->GetTransform(), c.bone);
        if (!c.expectedPath) {
            EXPECT_EQ(found, nullptr) << c.bone;
            continue;
        }
        // A fatal check, because the next line dereferences the result; a miss ends the test and
        // leaves the later rows unrun.
        ASSERT_NE(found, nullptr) << c.bone;
        EXPECT_EQ(found->Owner()->Path(), c.expectedPath) << c.bone;
    }
    EXPECT_EQ(ContainerUtil::findBoneTransform(nullptr, "spine"), nullptr);
}

TEST_F(ContainerUtilTest, GetConainerKeepsItsObjectUntilItIsDestroyed)
{
    SceneObject* hud = SceneObject::Create("hud");
    EXPECT_EQ(ContainerUtil::getConainer("hud"), hud);
    // With the new name a fresh search for "hud" would find nothing, so getting the same object
    // back proves that the stored entry answered.
    hud->SetName("renamed");
    EXPECT_EQ(ContainerUtil::getConainer("hud"), hud) << "cached, not looked up again";

    // A second bearer of the name gives the later search something to find, and a different
    // pointer to tell it from the stored one.
    SceneObject* second = SceneObject::Create("hud");
    Engine::Destroy(hud);
    EXPECT_EQ(ContainerUtil::getConainer("hud"), hud) << "a destroy takes effect at the end of the frame";
    Frames(1);
    EXPECT_EQ(ContainerUtil::getConainer("hud"), second) << "destroyed: looked up again";

    ContainerUtil::clearAll();
    // The object is still alive, so a surviving entry would return it; null can only come from a
    // new search that finds no "hud".
    second->SetName("gone");
    EXPECT_EQ(ContainerUtil::getConainer("hud"), nullptr) << "clearAll forgets";
}

TEST_F(ContainerUtilTest, GetConainerFindsActiveObjectsByPathAndLooksAgainAfterNone)
{
    SceneObject* ui = SceneObject::Create("ui");
    SceneObject* top = SceneObject::Create("top", ui);
    EXPECT_EQ(ContainerUtil::getConainer("ui/top"), top);

    SceneObject* hidden = SceneObject::Create("popup");
    hidden->SetActiveSelf(false);
    // This look-up also stores the empty answer that the last check needs: once the object is
    // active, the same name must be searched for again.
    EXPECT_EQ(ContainerUtil::getConainer("popup"), nullptr) << "inactive objects are not found";
    hidden->SetActiveSelf(true);
    EXPECT_EQ(ContainerUtil::getConainer("popup"), hidden) << "a stored none is looked up again";
}

} // namespace
