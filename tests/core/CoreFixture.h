// A player loop on a manual clock, and a component that writes its life-cycle calls into a
// shared journal, for the engine core's tests.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CoreTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
    ENGINE_COMPONENT(Recorder, "CoreTest.Recorder")
public:
    Recorder() = default;
    explicit Recorder(Journal* journal, std::string tag = "") : journal_(journal), tag_(std::move(tag)) {}
    Engine::Ref<Engine::SceneObject> target; // a reference that Instantiate should remap
    Engine::Ref<Recorder> peer;

    void VisitReferences(Engine::ReferenceVisitor& visitor) override
    {
        visitor(target);
        visitor(peer);
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnAfterUpdates() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what)
    {
        if (journal_) journal_->push_back(tag_.empty() ? what : tag_ + ":" + what);
    }
    Journal* journal_ = nullptr;
    std::string tag_;
};

class LoopTest : public ::testing::Test {
protected:
    Journal journal; // outlives the loop, which still calls on destroy when it goes
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    void Frame(double seconds = 0.1) { loop.StepFrame(seconds); }
};

} // namespace CoreTest
