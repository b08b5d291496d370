// The module registry and the configuration map.
#include "LockstepFixture.h"

#include <vector>

using namespace LockstepTest;
using Modules::BaseModule;

namespace {

// Checks which module survives when a type is added twice, in what order modules are disposed, and
// how typed lookups treat wrong types and absent entries. The test modules append their names to
// this shared list from Dispose, so its contents tell who was disposed and in what order. The
// registry is reached through static calls and outlives a fixture, so SetUp empties both it and
// the list before a test adds anything.
std::vector<std::string> g_Disposed;

struct NamedModule : BaseModule {
    std::string name;
    NamedModule(BaseApplication* app, std::string n) : BaseModule(app), name(std::move(n)) {}
    void Dispose() override { g_Disposed.push_back(name); }
};
// Derives from NamedModule yet has to count as a type of its own in the registry, beside its base.
struct OtherModule : NamedModule {
    using NamedModule::NamedModule;
};
struct OtherService : BaseApplication {
    OtherService() : BaseApplication("other") {}
};

struct ModuleRegistry : ::testing::Test {
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<EchoService> app;
    void SetUp() override
    {
        g_Disposed.clear();
        BaseModule::RemoveAllModules();
        BaseApplication::Logger = logger;
        app = BaseApplication::Create<EchoService>("k");
        // Emptying the registry may dispose modules left in it, and those append their names; this
        // second clear drops them.
        g_Disposed.clear();
    }
    void TearDown() override
    {
        BaseModule::RemoveAllModules();
        app->ShutDown();
    }
};

} // namespace

TEST_F(ModuleRegistry, OneModulePerTypeTheSecondReplacesAndOnlyItIsDisposed)
{
    auto first = std::make_shared<NamedModule>(app.get(), "first");
    auto second = std::make_shared<NamedModule>(app.get(), "second");
    BaseModule::AddModule(first);
    BaseModule::AddModule(second);
    EXPECT_EQ(BaseModule::GetModule<NamedModule>(), second);
    EXPECT_EQ(BaseModule::ModuleCount(), 1u);
    BaseModule::RemoveModule<NamedModule>();
    // Replacing first did not dispose it, so the list holds one name and not two.
    EXPECT_EQ(g_Disposed, std::vector<std::string>{"second"});
    EXPECT_THROW(BaseModule::GetModule<NamedModule>(), Engine::KeyNotFoundException);
    BaseModule::RemoveModule<NamedModule>(); // nothing there: nothing happens
    EXPECT_EQ(g_Disposed.size(), 1u);
}

TEST_F(ModuleRegistry, RemoveAllDisposesInRegistryOrderAndDisposeOfTheAppToo)
{
    BaseModule::AddModule(std::make_shared<OtherModule>(app.get(), "other"));
    BaseModule::AddModule(std::make_shared<NamedModule>(app.get(), "named"));
    BaseModule::AddModule(std::make_shared<OtherModule>(app.get(), "other2")); // keeps first place
    BaseModule::RemoveAllModules();
    // other2 takes over the place of other, which goes undisposed; had it been appended instead,
    // it would come after named.
    EXPECT_EQ(g_Disposed, (std::vector<std::string>{"other2", "named"}));
    EXPECT_EQ(BaseModule::ModuleCount(), 0u);

    BaseModule::AddModule(std::make_shared<NamedModule>(app.get(), "kept"));
    app->Dispose();
    EXPECT_EQ(g_Disposed.back(), "kept");
    EXPECT_EQ(BaseModule::ModuleCount(), 0u);
    EXPECT_EQ(app->GetApplicationKey(), "");
}

TEST_F(ModuleRegistry, TypedAccessorsRefuseOtherTypes)
{
    NamedModule module(app.get(), "m");
    EXPECT_EQ(module.GetApplication<EchoService>(), app.get());
    EXPECT_THROW(module.GetApplication<OtherService>(), Engine::InvalidCastException);
    EXPECT_EQ(module.GetNetManager(), app->GetNetManager());

    app->AddConfigElement("limit", 3);
    app->AddConfigElement("limit", 4);
    app->AddConfigElement("empty", std::any());
    EXPECT_EQ(app->GetConfigElement<int>("limit"), 4);
    // An element stored without a value reads like a missing key, while a stored value of another
    // type throws.
    EXPECT_EQ(app->GetConfigElement<int>("empty"), std::nullopt);
    EXPECT_EQ(app->GetConfigElement<int>("missing"), std::nullopt);
    EXPECT_THROW(app->GetConfigElement<std::string>("limit"), Engine::InvalidCastException);
}

TEST_F(ModuleRegistry, AddModuleOfTheAppLogsTheModuleName)
{
    struct Exposed : EchoService {
        using EchoService::AddModule;
        using EchoService::EchoService;
    };
    auto exposed = BaseApplication::Create<Exposed>("e");
    exposed->AddModule(std::make_shared<NamedModule>(exposed.get(), "n"));
    // Has matches the start of a line, so the type must be logged in full, with a dot after the
    // namespace.
    EXPECT_TRUE(logger->Has("AddModule [") && logger->Has("AddModule [(anonymous namespace).NamedModule] Success."));
    exposed->ShutDown();
}
