// Scene binders and ReflectionUtil: binding by name with and without a loaded game module, the
// fall-back to the framework's components, the type cache across modules, and the end of the
// look-up at a namespace that names no module.
#include "../modules/ModuleImage.h"

#include "boot/ReflectionUtil.h"
#include "boot/SceneBaseDll.h"
#include "boot/SceneData.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/modules/ModuleErrors.h"
#include "platform/modules/ModuleRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A framework component the game module does not have.
class BinderProbe : public Engine::Component {
    ENGINE_COMPONENT(BinderProbe, "BinderProbe")
};
// Registers the probe under the module name BinderTests. The cache test reads that name back to
// prove which module a type came from.
ENGINE_REGISTER_COMPONENT("BinderTests", BinderProbe);

// The type cache and the game module are static state shared by every test in the process, so both
// are emptied before and after each test; a type cached by one test would otherwise answer a
// look-up in the next.
class BinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReflectionUtil::typecache.clear();
        SceneData::assembly.reset();
        // The hook captures this, so TearDown has to remove it before the fixture and its log are
        // destroyed.
        hook = Engine::Debug::AddLogHook(
            [this](const std::string& m, const std::string&, Engine::LogType) { log.push_back(m); });
    }
    void TearDown() override
    {
        Engine::Debug::RemoveLogHook(hook);
        SceneData::assembly.reset();
        ReflectionUtil::typecache.clear();
    }
    // A binder with the names, run through its first frame.
    Engine::SceneObject* Bind(std::vector<std::string> names)
    {
        auto* object = Engine::SceneObject::Create("Bound");
        // The names are set after attaching but before any frame is stepped, so they are in place
        // when the frames run.
        object->AttachComponent<SceneBaseDll>()->scriptNameArr = std::move(names);
        loop.StepFrame(1.0 / 60);
        loop.StepFrame(1.0 / 60);
        return object;
    }
    // Compares whole lines, not parts of them, so the text with the "Dll中" prefix never satisfies
    // a check for the text without it.
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    Engine::PlayerLoop loop{std::make_shared<Engine::ManualClock>()};
    std::vector<std::string> log;
    int hook = 0;
};

} // namespace

TEST_F(BinderTest, WithoutAGameModuleANameFoundNowhereIsLoggedAndTheRestAreBound)
{
    // The unknown name comes first, so finding the probe shows that a miss does not end the
    // binding of later names.
    auto* object = Bind({"NoSuchType", "BinderProbe"});
    EXPECT_TRUE(Logged("未找到类型NoSuchType"));
    EXPECT_TRUE(object->FindComponentByName("BinderProbe"));
}

TEST_F(BinderTest, WithTheGameModuleItsTypesBindAndAFrameworkComponentComesThroughTheFallBack)
{
    SceneData::assembly = Engine::ModuleRuntime::LoadFromBytes(QuillImage());
    auto* object = Bind({"SDKLogo", "BinderProbe", "NoSuchType"});
    EXPECT_TRUE(object->FindComponentByName("SDKLogo"));
    EXPECT_FALSE(Logged("Dll中未找到类型SDKLogo"));
    // The probe is both logged as missing from the game module and bound: the miss is reported
    // before the fall-back succeeds. NoSuchType fails in both places and so gets two lines.
    EXPECT_TRUE(Logged("Dll中未找到类型BinderProbe"));
    EXPECT_TRUE(object->FindComponentByName("BinderProbe"));
    EXPECT_TRUE(Logged("Dll中未找到类型NoSuchType"));
    EXPECT_TRUE(Logged("missing component NoSuchType"));
    for (const char* framework : {"OutLog", "RemoteLogSender"})
        EXPECT_TRUE(ReflectionUtil::GetTypeByFirstpass(framework))
            << framework << " is found where the fall-back looks";
}

TEST_F(BinderTest, ATypeResolvedOnceIsServedFromTheCacheWhateverModuleIsAsked)
{
    // This look-up fills the cache that the next one, through another module, is answered from.
    ASSERT_TRUE(ReflectionUtil::GetTypeByFirstpass("BinderProbe"));
    auto fromUi = ReflectionUtil::GetTypeByEngineUI("BinderProbe");
    ASSERT_TRUE(fromUi) << "served from the cache although the engine UI module has no such type";
    EXPECT_EQ(fromUi->module, "BinderTests");
    EXPECT_FALSE(ReflectionUtil::GetTypeByQuill("NoSuchType"));
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ(ReflectionUtil::typecache.count("NoSuchType"), 0u) << "a miss is not cached";
}

TEST_F(BinderTest, GetTypeEndsAtANamespaceThatNamesNoModuleAndRaisesForAModuleNotLoaded)
{
    EXPECT_THROW(SceneBaseDll::GetType("Nowhere.Thing", ""), Engine::ModuleLoadException);
    EXPECT_FALSE(SceneBaseDll::GetType("General.Missing", ""))
        << "a namespace naming a module goes on to the references";
    EXPECT_TRUE(SceneBaseDll::GetType("SDKLogoDLL", "")) << "the framework's own look-up";
    // The returned module is not stored in SceneData::assembly; the next look-up finds it by the
    // name Quill alone.
    Engine::ModuleRuntime::LoadFromBytes(QuillImage());
    EXPECT_TRUE(SceneBaseDll::GetType("SDKLogo", "Quill"));
}
