// The per-type singleton: found in the scene, made when missing (and kept across scene loads),
// refusing to choose among several, and found or made again after its instance is destroyed.
#include "ui/widgets/SceneSingleton.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/PlayerLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A component for these tests alone. It hands itself to its base as the template argument, which
// is how Instance() can return a Registry pointer without a cast.
class Registry : public SceneSingleton<Registry> {
    ENGINE_COMPONENT(Registry, "WidgetsTest.Registry")
public:
    Registry() = default;
};

// Runs each test with its own clock and player loop and collects the messages logged as errors.
// The hook captures this, so the destructor has to remove it before the members go; errors is
// declared ahead of hook so that it exists when the first message can arrive.
class SceneSingletonTest : public ::testing::Test {
protected:
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    std::vector<std::string> errors;
    int hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error) errors.push_back(message);
    });
    ~SceneSingletonTest() override { Engine::Debug::RemoveLogHook(hook); }
};

TEST_F(SceneSingletonTest, WithoutOneAnObjectNamedAfterTheTypeIsMadeAndKept)
{
    // The first read creates the component and the second has to return the same one, before and
    // after the scene load.
    Registry* made = Registry::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner()->Name(), "Registry");
    EXPECT_EQ(Registry::Instance(), made);
    loop.LoadScene("next", nullptr);
    loop.StepFrame(0.1);
    EXPECT_EQ(Registry::Instance(), made) << "it survives the scene change";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneSingletonTest, OnePlacedInTheSceneIsFoundAndSeveralAreNotChosenAmong)
{
    auto* placed = Engine::SceneObject::Create("placed")->AttachComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), placed);

    // Destroying the found instance first forces the next read to search again, now with two
    // candidates in the scene.
    Engine::DestroyImmediate(placed->Owner());
    auto* one = Engine::SceneObject::Create("one")->AttachComponent<Registry>();
    auto* two = Engine::SceneObject::Create("two")->AttachComponent<Registry>();
    // Either of the two is accepted, since the order of the search is not part of the contract.
    // The single read accounts for the one error line expected below.
    Registry* read = Registry::Instance();
    EXPECT_TRUE(read == one || read == two);
    EXPECT_EQ(errors, (std::vector<std::string>{"More than 1!"}));
    EXPECT_EQ(Engine::FindAllComponents<Registry>().size(), 2u) << "nothing is made";

    // once the stored one goes, the next read finds the other
    Engine::DestroyImmediate(read->Owner());
    // With one left, the read must return exactly that one; when it goes too, a fresh object is
    // made as in an empty scene.
    EXPECT_EQ(Registry::Instance(), read == one ? two : one);
    Engine::DestroyImmediate((read == one ? two : one)->Owner());
    Registry* remade = Registry::Instance();
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->Owner()->Name(), "Registry");
}

} // namespace
