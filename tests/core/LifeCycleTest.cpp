// The order of life-cycle calls over frames, under activation, enabling and destroys.
#include "CoreFixture.h"

#include "platform/core/Lifetime.h"

#include <algorithm>

using namespace CoreTest;
using Engine::SceneObject;

// Recorder components write each life-cycle call into the fixture's journal, and the tests compare
// it after frames stepped by hand. Creating and enabling happen at once when a component is
// attached to an active object, while the first-frame call and the updates need a frame. Destroy
// takes effect at the end of a frame, but LoadScene destroys the old scene's objects before it
// returns. Because journals are compared whole, a call that comes twice or out of order fails too.
class LifeCycle : public LoopTest {};

TEST_F(LifeCycle, RunsInOrderOverFrames)
{
    SceneObject* object = SceneObject::Create("a");
    object->AttachComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (Journal{"create", "enable"}));
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"create", "enable", "first", "update", "after", "update", "after"}));
    Engine::Destroy(object);
    EXPECT_FALSE(object->IsDestroyed()) << "Destroy waits for the end of the frame";
    Frame();
    // The object marked for destruction still gets its update and after calls in the third frame,
    // and only then disable and destroy.
    EXPECT_EQ(journal, (Journal{"create", "enable", "first", "update", "after", "update", "after", "update", "after",
                                "disable", "destroy"}));
}

TEST_F(LifeCycle, InactiveObjectDefersCreationUntilActivated)
{
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    // The child itself stays active; its inactive parent alone is enough to hold back even the
    // create call.
    parent->SetActiveSelf(false);
    child->AttachComponent<Recorder>(&journal);
    Frame();
    EXPECT_TRUE(journal.empty());
    parent->SetActiveSelf(true);
    Frame();
    parent->SetActiveSelf(false);
    // Deactivating brings disable without destroy, as the component is still attached and could be
    // enabled again.
    EXPECT_EQ(journal, (Journal{"create", "enable", "first", "update", "after", "disable"}));
}

TEST_F(LifeCycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled)
{
    SceneObject* object = SceneObject::Create("a");
    auto* recorder = object->AttachComponent<Recorder>(&journal);
    recorder->SetEnabled(false);
    Frame();
    // Attaching had already enabled the component, so the journal holds enable and disable, but no
    // first-frame call.
    EXPECT_EQ(journal, (Journal{"create", "enable", "disable"}));
    recorder->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (Journal{"create", "enable", "disable", "enable", "first", "update", "after"}));
}

TEST_F(LifeCycle, ThrowingComponentIsLoggedAndTheFrameGoesOn)
{
    struct Thrower : Engine::Component {
        ENGINE_COMPONENT(Thrower, "CoreTest.Thrower")
    public:
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    SceneObject* object = SceneObject::Create("a");
    // The thrower is attached ahead of the recorder, whose complete set of calls in the same frame
    // shows that the exception stops only the component that threw.
    object->AttachComponent<Thrower>();
    object->AttachComponent<Recorder>(&journal);
    Frame();
    EXPECT_EQ(journal, (Journal{"create", "enable", "first", "update", "after"}));
}

TEST_F(LifeCycle, SceneLoadDestroysAllButKeptObjects)
{
    SceneObject* kept = SceneObject::Create("kept");
    kept->AttachComponent<Recorder>(&journal, "kept");
    kept->KeepAcrossScenes();
    SceneObject::Create("gone")->AttachComponent<Recorder>(&journal, "gone");
    Engine::Ref<SceneObject> gone = SceneObject::Find("gone");
    Frame();
    journal.clear();
    loop.LoadScene("next", [](Engine::Scene&) { SceneObject::Create("fresh"); });
    // No frame was stepped since the journal was cleared, so both calls came from inside
    // LoadScene. The kept object adds nothing, not even a disable.
    EXPECT_EQ(journal, (Journal{"gone:disable", "gone:destroy"}));
    EXPECT_TRUE(gone == nullptr);
    EXPECT_NE(SceneObject::Find("kept"), nullptr);
    EXPECT_NE(SceneObject::Find("fresh"), nullptr);
    EXPECT_EQ(loop.ActiveScene().Name(), "next");
}

TEST_F(LifeCycle, ASceneLoadedFromAnUpdateLetsTheRestOfTheFrameRunSafely)
{
    // a button in one scene loads the next one from its update; the components after it in the
    // same frame were destroyed by the load and must be skipped, not touched after being freed
    struct SceneSwitch : Engine::Component {
        ENGINE_COMPONENT(SceneSwitch, "CoreTest.SceneSwitch")
    public:
        // A local struct cannot reach the fixture's loop member, so the test hands it over after
        // attaching.
        Engine::PlayerLoop* loop = nullptr;
        void OnUpdate() override
        {
            loop->LoadScene("next", [](Engine::Scene&) { SceneObject::Create("fresh"); });
            // its own object is gone with the old scene, yet still safe to ask until the frame ends
            siblingIndexAfterLoad = Owner()->SiblingIndex();
        }
        // Starts at 0 so that the -1 expected below can only come from the question asked after
        // the load.
        int siblingIndexAfterLoad = 0;
    };
    auto* sceneSwitch = SceneObject::Create("button")->AttachComponent<SceneSwitch>();
    sceneSwitch->loop = &loop;
    for (int i = 0; i < 4; ++i) SceneObject::Create("after" + std::to_string(i))->AttachComponent<Recorder>(&journal);
    Frame();
    EXPECT_EQ(loop.ActiveScene().Name(), "next");
    EXPECT_NE(SceneObject::Find("fresh"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroy"), 4);
    EXPECT_EQ(sceneSwitch->siblingIndexAfterLoad, -1);
    // One more frame shows that the loop still runs once the old scene's objects are gone.
    Frame();
}

TEST_F(LifeCycle, LoopsEndingInAnyOrderLeaveTheNewestLiveOneCurrent)
{
    // a restart builds the new loop before the old one goes, so they do not end in reverse order
    auto older = std::make_unique<Engine::PlayerLoop>(clock);
    auto newer = std::make_unique<Engine::PlayerLoop>(clock);
    EXPECT_EQ(Engine::PlayerLoop::Current(), newer.get());
    older.reset();
    EXPECT_EQ(Engine::PlayerLoop::Current(), newer.get());
    newer.reset();
    // Three loops were alive here, counting the fixture's. When the newest ends, the current one
    // falls back past the dead older loop to the fixture's.
    EXPECT_EQ(Engine::PlayerLoop::Current(), &loop);
}
