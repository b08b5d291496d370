// The rebuild pass: its stages in order, shallow objects first; requests that count once, skip
// what is gone or disabled, and are neither lost nor run inside the running stage when made
// during a pass; a forced update inside an every-frame step.
#include "platform/ui/UIFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/RebuildRegistry.h"

#include <functional>

using namespace UITest;
using Engine::UI::LayoutRebuild;
using Engine::UI::RebuildRegistry;
using Engine::UI::RebuildStage;

namespace {

// These short names become part of the journal entries that the tests compare literally, so
// changing one means changing the expected journals too.
const char* StageName(RebuildStage stage)
{
    switch (stage) {
    case RebuildStage::PreLayout: return "pre";
    case RebuildStage::Layout: return "layout";
    case RebuildStage::PostLayout: return "post";
    case RebuildStage::Graphics: return "graphics";
    }
    return "?";
}

// Notes its stages and notifications; `during` runs inside each stage.
class StageRecorder : public Engine::UI::UIComponent, public Engine::UI::IRebuildElement {
    ENGINE_COMPONENT(StageRecorder, "UITest.StageRecorder")
public:
    StageRecorder() = default;
    // The recorder keeps only a pointer to the journal and writes through it unchecked, so a
    // recorder that gets rebuilt must have been attached with a journal.
    StageRecorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void(RebuildStage)> during;
    std::function<void()> onUpdate;

    Engine::Object* RebuildOwner() override { return this; }
    void Rebuild(RebuildStage stage) override
    {
        // The entry is written before the callback runs, so whatever the callback adds to the
        // journal comes after the stage it belongs to.
        journal_->push_back(tag_ + ":" + StageName(stage));
        if (during) during(stage);
    }
    void OnLayoutComplete() override { journal_->push_back(tag_ + ":layout done"); }
    void OnGraphicsComplete() override { journal_->push_back(tag_ + ":graphics done"); }

protected:
    void OnUpdate() override
    {
        if (onUpdate) onUpdate();
    }

private:
    Journal* journal_ = nullptr;
    std::string tag_;
};

} // namespace

class RebuildRegistryTest : public UILoopTest {
protected:
    Journal journal;
    StageRecorder* Recorder(const std::string& tag, UIRectangle* parent = nullptr)
    {
        return MakeRect(tag, parent)->Owner()->AttachComponent<StageRecorder>(&journal, tag);
    }
};

TEST_F(RebuildRegistryTest, OnePassRunsTheStagesInOrderShallowObjectsFirst)
{
    UIRectangle* root = MakeRect("root");
    root->Owner()->AttachComponent<LayoutProbe>(&journal, "root");
    StageRecorder* shallow = Recorder("shallow", root);
    StageRecorder* deep = Recorder("deep", shallow->Rectangle());
    StageRecorder* graphic = Recorder("graphic");
    Frame();
    // Drops whatever attaching the components caused in the first frame, so that the journal holds
    // only the requests made below.
    journal.clear();

    // The deep element asks before the shallow one, so the expected order can only come from
    // sorting by depth, not from the order of the requests.
    RebuildRegistry::RequestLayout(deep);
    RebuildRegistry::RequestGraphics(graphic);
    RebuildRegistry::RequestLayout(shallow);
    LayoutRebuild::MarkForRebuild(root);
    EXPECT_TRUE(journal.empty()) << "nothing runs before the canvas stage";
    Frame();
    // A stage finishes for all elements before the next begins. The root's layout falls within the
    // layout stage and, being shallowest, comes first there, handling the x axis fully before y.
    // The completion calls wait until the graphics stage is over, even for elements that took part
    // only in layout.
    EXPECT_EQ(journal, (Journal{"shallow:pre", "deep:pre", "root:inputx", "root:placex", "root:inputy", "root:placey",
                                "shallow:layout", "deep:layout", "shallow:post", "deep:post", "graphic:graphics",
                                "shallow:layout done", "deep:layout done", "graphic:graphics done"}));
    journal.clear();
    Frame();
    EXPECT_TRUE(journal.empty()) << "done work is not done again";
}

TEST_F(RebuildRegistryTest, RequestsCountOnceAndSkipWhatIsGoneOrDisabled)
{
    StageRecorder* twice = Recorder("twice");
    StageRecorder* disabled = Recorder("disabled");
    StageRecorder* destroyed = Recorder("destroyed");
    StageRecorder* cancelled = Recorder("cancelled");
    for (int i = 0; i < 3; ++i) RebuildRegistry::RequestGraphics(twice);
    RebuildRegistry::RequestGraphics(disabled);
    RebuildRegistry::RequestGraphics(destroyed);
    RebuildRegistry::RequestGraphics(cancelled);
    // The next three lines take queued elements out in different ways: disabled, destroyed and
    // cancelled. The requests were made first, so it is the pass that has to pass over them.
    disabled->SetEnabled(false);
    Engine::DestroyImmediate(destroyed->Owner());
    RebuildRegistry::CancelGraphics(cancelled);
    Frame();
    EXPECT_EQ(journal, (Journal{"twice:graphics", "twice:graphics done"}));

    // a skipped element asks again when it is back
    journal.clear();
    // Being skipped uses the request up. Enabling the element does not revive it, and the recorder
    // makes no request of its own, so the next frame has nothing to do.
    disabled->SetEnabled(true);
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RebuildRegistryTest, RequestsMadeDuringAPassAreNeitherLostNorRunInsideIt)
{
    StageRecorder* first = Recorder("first");
    StageRecorder* later = Recorder("later");
    StageRecorder* graphic = Recorder("graphic");
    StageRecorder* painted = Recorder("painted");
    int depthInside = 0;
    first->during = [&](RebuildStage stage) {
        // The callback runs in the three layout stages of the element; without this check the
        // requests would be made three times, and also before and after the layout stage.
        if (stage != RebuildStage::Layout) return;
        EXPECT_TRUE(RebuildRegistry::IsRebuildingLayout());
        RebuildRegistry::RequestLayout(first);     // its own work, still running: that is this pass
        RebuildRegistry::RequestLayout(later);     // not in this pass: the next one
        RebuildRegistry::RequestGraphics(graphic); // graphics come after layout: this pass
        int before = RebuildRegistry::PassCount();
        // The pass count is read on both sides of this call, so a difference of 0 proves that the
        // call returned without starting a pass.
        RebuildRegistry::ForceUpdate(); // no pass inside a pass
        depthInside = RebuildRegistry::PassCount() - before;
    };
    graphic->during = [&](RebuildStage) {
        RebuildRegistry::RequestGraphics(painted); // painted regenerated already: the next pass
    };
    RebuildRegistry::RequestLayout(first);
    RebuildRegistry::RequestGraphics(painted);
    Frame();
    EXPECT_EQ(depthInside, 0);
    // "painted" was requested before the frame and "graphic" only during layout, so "painted" is
    // drawn first. That is what makes the later request for it come too late for this pass.
    EXPECT_EQ(journal, (Journal{"first:pre", "first:layout", "first:post", "painted:graphics", "graphic:graphics",
                                "first:layout done", "painted:graphics done", "graphic:graphics done"}));
    journal.clear();
    Frame();
    // "later" gets its full run from the pre-layout stage on, which it would have missed by
    // joining the first pass halfway. "first" is absent: the request it made for itself was
    // covered by the run in progress.
    EXPECT_EQ(journal, (Journal{"later:pre", "later:layout", "later:post", "painted:graphics", "later:layout done",
                                "painted:graphics done"}));
    journal.clear();
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RebuildRegistryTest, AForcedUpdateInsideAnUpdateDoesThePendingWorkThere)
{
    StageRecorder* driver = Recorder("driver");
    StageRecorder* target = Recorder("target");
    // The step clears itself at its end, so it runs in one frame only although two are run.
    driver->onUpdate = [&] {
        RebuildRegistry::RequestLayout(target);
        journal.push_back("update:before");
        RebuildRegistry::ForceUpdate();
        journal.push_back("update:after");
        EXPECT_FALSE(RebuildRegistry::IsRebuilding());
        driver->onUpdate = nullptr;
    };
    Frame(); // the first frame's calls
    Frame();
    // The target's entries lie between the two update marks and do not appear again, so the
    // frame's own canvas stage found the work already done.
    EXPECT_EQ(journal, (Journal{"update:before", "target:pre", "target:layout", "target:post", "target:layout done",
                                "update:after"}));
}
