// Loading game modules from bytes: types by name, the same image once, refusal of a module built
// against another framework build and of bytes that are no module, and the framework's modules.
#include "ModuleImage.h"

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/ModuleErrors.h"
#include "platform/modules/ModuleManifest.h"
#include "platform/modules/ModuleRuntime.h"

#include <link.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::HasSubstr;

// Feeds the sample module's bytes, whole, altered or cut, to the runtime and checks which module
// object comes back or which error is raised. Modules enter by LoadFromBytes or LoadImage and are
// looked up again by name with Load and TryLoad. Comparing module handles shows whether two loads
// gave the same module, and counting the dynamic loader's objects shows whether anything was
// really mapped. Loaded modules are shared by the whole process, so the counting tests compare
// with a count taken just before the load, not with a fixed number.
TEST(ModuleManifest, TheSampleModuleNamesItselfAndThisFrameworkBuild)
{
    auto manifest = ReadModuleManifest(QuillImage());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->name, "Quill");
    EXPECT_EQ(manifest->fingerprint, FrameworkFingerprint());
    EXPECT_EQ(FrameworkFingerprint().size(), 32u);
}

TEST(ModuleRuntime, ALoadedModuleFindsItsComponentTypesByFullName)
{
    auto module = ModuleRuntime::LoadFromBytes(QuillImage());
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Name(), "Quill");
    EXPECT_FALSE(module->IsFramework());
    // Each type is created as well as found: the component's own FullName has to match the name it
    // was looked up by.
    for (const char* name : {"SDKLogo", "StartPanel", "GameLoader", "AutoUpdate", "UpdateResourceToSD"}) {
        auto type = module->FindType(name);
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type->module, "Quill");
        auto component = type->create();
        ASSERT_TRUE(component);
        EXPECT_STREQ(component->FullName(), name);
    }
    EXPECT_FALSE(module->FindType("CodeUpdate"));
    EXPECT_EQ(ModuleRuntime::Load("Quill"), module);
    // QuillImage reads the file anew, so equal bytes in a different vector are enough to get the
    // same module back.
    EXPECT_EQ(ModuleRuntime::LoadFromBytes(QuillImage()), module) << "the same image is one module";
}

TEST(ModuleRuntime, AModuleBuiltAgainstAnotherFrameworkIsRefusedWithItsFingerprints)
{
    try {
        ModuleRuntime::LoadFromBytes(QuillImageFromAnotherFramework());
        FAIL() << "loaded";
    } catch (const ModuleLoadException& error) {
        EXPECT_THAT(error.what(), HasSubstr("built against another framework build"));
        // The helper altered one digit of the fingerprint inside the image, so this unaltered one
        // can't be copied from the module's manifest; the message has to name the running build's
        // own.
        EXPECT_THAT(error.what(), HasSubstr(FrameworkFingerprint()));
    }
}

TEST(ModuleRuntime, BytesThatAreNoGameModuleAreRefusedWithoutACrash)
{
    auto quill = QuillImage();
    // An ELF64 file header is exactly 64 bytes, so the header is complete here while everything
    // its offsets point to is missing.
    std::vector<uint8_t> headerOnly(quill.begin(), quill.begin() + 64);
    std::vector<uint8_t> half(quill.begin(), quill.begin() + static_cast<std::ptrdiff_t>(quill.size() / 2));
    auto wildSections = quill;
    // The offset fills the eight bytes 0x28 to 0x2F, low byte first. With 0x7F on top it is huge
    // but still positive as a signed number, so a test for negative values would not catch it.
    wildSections[0x28] = 0xFF; // section header offset far past the end
    wildSections[0x2F] = 0x7F;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},         {"text", {'h', 'e', 'l', 'l', 'o'}},          {"ELF header only", headerOnly},
        {"cut in half", half}, {"section table out of range", wildSections},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ModuleRuntime::LoadFromBytes(c.bytes), ModuleLoadException) << c.what;
        // The same bytes give an empty result here and an exception from the load, so callers of
        // the two handle failure differently.
        EXPECT_FALSE(ReadModuleManifest(c.bytes)) << c.what;
    }
}

TEST(ModuleRuntime, FrameworkModulesAreNamedModulesAndUnknownNamesRaise)
{
    for (const auto& name : FrameworkModuleNames()) {
        auto module = ModuleRuntime::Load(name);
        EXPECT_TRUE(module->IsFramework()) << name;
        EXPECT_EQ(module->Fingerprint(), FrameworkFingerprint());
    }
    EXPECT_TRUE(ModuleRuntime::Load(PluginModule)->FindType("SDKLogoDLL"));
    EXPECT_TRUE(ModuleRuntime::Load(EngineUIModule)->FindType("Engine.UI.Text"));
    EXPECT_THROW(ModuleRuntime::Load("NoSuchModule"), ModuleLoadException);
    EXPECT_EQ(ModuleRuntime::TryLoad("NoSuchModule"), nullptr);
}

namespace {
// Counts the objects mapped into the process, the main program included. The difference between
// two calls tells whether a load mapped something new.
int LoadedObjectCount()
{
    int count = 0;
    // The comma expression increments and then returns 0; a nonzero return would stop the walk at
    // the first object.
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*static_cast<int*>(data), 0; }, &count);
    return count;
}
} // namespace

TEST(ModuleRuntime, ANewBuildOfALoadedModuleIsMappedItselfNotServedByTheOldOne)
{
    auto first = ModuleRuntime::LoadFromBytes(QuillImage());
    auto newer = QuillImage();
    newer.push_back(0); // another build: other bytes, the same module name
    // Taken after the first load, so the increase of one below belongs to the second load alone.
    const int before = LoadedObjectCount();
    auto second = ModuleRuntime::LoadFromBytes(newer);
    EXPECT_NE(second, first);
    EXPECT_EQ(LoadedObjectCount(), before + 1) << "the dynamic loader handed back the module loaded before";
    // Both builds carry the name Quill, and the lookup by name gives the one loaded last.
    EXPECT_EQ(ModuleRuntime::Load("Quill"), second);
}

TEST(ModuleRuntime, AnImageWrittenInPlacePastItsReservedRoomLoadsAndItsIdentityNamesIt)
{
    auto bytes = QuillImage();
    bytes.resize(bytes.size() + (size_t(3) << 20), 0); // trailing bytes, ignored by the loader
    ModuleImage image(16);                             // far less room than the image: it must grow
    // 4093 is no power of two, so the chunks don't line up with page sizes or doubled capacities.
    constexpr size_t step = 4093;
    for (size_t at = 0; at < bytes.size(); at += step) {
        const size_t n = std::min(step, bytes.size() - at);
        // Room is asked again in each round because the image may grow in between. The span may be
        // larger than n; Commit then says how many of its bytes count as written.
        std::span<uint8_t> room = image.Room(n);
        ASSERT_GE(room.size(), n);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, room.begin());
        image.Commit(n);
    }
    // The comparison below reads bytes.size() bytes from the image, so a shorter image has to end
    // the test first.
    ASSERT_EQ(image.Size(), bytes.size());
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), image.Bytes().begin())) << "growing kept what was written";

    const int before = LoadedObjectCount();
    auto module = ModuleRuntime::LoadImage(std::move(image), "md5:an image written in place");
    EXPECT_EQ(LoadedObjectCount(), before + 1);
    EXPECT_EQ(module->Name(), "Quill");
    EXPECT_TRUE(module->FindType("SDKLogo"));
    // under the same identity the runtime hands back that module without mapping anything
    ModuleImage again;
    again.Append(bytes.data(), bytes.size());
    EXPECT_EQ(ModuleRuntime::LoadImage(std::move(again), "md5:an image written in place"), module);
    EXPECT_EQ(LoadedObjectCount(), before + 1);
}
