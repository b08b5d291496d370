// Supplementary metadata of the pre-compiled modules: images of this build are recorded, images
// that are broken, of an unknown module or of another framework build are refused by result code.
#include "boot/GameConfigParams.h"
#include "platform/modules/FrameworkFingerprint.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/MetadataImage.h"
#include "platform/modules/ModuleRuntime.h"

#include <gtest/gtest.h>

using namespace Engine;

// Builds metadata images in memory from a module name and a fingerprint, passes them to the
// runtime and judges each load by its result code, with the list of recorded entries as second
// evidence. That record is static and outlives a test, so both tests that load images call
// ResetMetadata first; entries left by an earlier test in the same process would otherwise upset
// the counts. The last test just compares two name lists and touches no record.
TEST(Metadata, ImagesOfThisBuildAreRecordedOnceEach)
{
    ModuleRuntime::ResetMetadata();
    for (const auto& name : PrecompiledModuleNames()) {
        auto image = WriteMetadataImage({name, FrameworkFingerprint()});
        EXPECT_EQ(ModuleRuntime::LoadMetadataForPrecompiledModule(image, MetadataMode::Superset),
                  MetadataLoadResult::Ok)
            << name;
        // The second load of the same bytes also answers Ok, yet it must not add an entry: the
        // size check below counts each module once.
        EXPECT_EQ(ModuleRuntime::LoadMetadataForPrecompiledModule(image, MetadataMode::Superset),
                  MetadataLoadResult::Ok)
            << name;
    }
    auto recorded = ModuleRuntime::RecordedMetadata();
    // ASSERT ends the test on a wrong count, because the next lines index entries 3 and 5.
    ASSERT_EQ(recorded.size(), 6u);
    EXPECT_EQ(recorded[3].module, "General");
    EXPECT_EQ(recorded[5].module, PluginModule);
}

TEST(Metadata, BadImagesAreRefusedByResultCode)
{
    ModuleRuntime::ResetMetadata();
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        MetadataLoadResult expected;
        const char* name;
    } cases[] = {
        {"empty (a failed read)", {}, MetadataLoadResult::BadImage, "BadImage"},
        {"no image", text("MZ\x90"), MetadataLoadResult::BadImage, "BadImage"},
        {"no fingerprint", text("stagehand-metadata 1\nmodule=General\n"), MetadataLoadResult::BadImage, "BadImage"},
        {"unknown module", WriteMetadataImage({"Quill", FrameworkFingerprint()}), MetadataLoadResult::UnknownModule,
         "UnknownModule"},
        {"other build", WriteMetadataImage({"General", "0123456789abcdef0123456789abcdef"}),
         MetadataLoadResult::FingerprintMismatch, "FingerprintMismatch"},
    };
    for (const auto& c : cases) {
        auto result = ModuleRuntime::LoadMetadataForPrecompiledModule(c.bytes, MetadataMode::Superset);
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_STREQ(ModuleRuntime::ResultName(result), c.name) << c.what;
    }
    // None of the refused images left an entry behind, not even the two well-formed ones that fail
    // on their module name or fingerprint alone.
    EXPECT_TRUE(ModuleRuntime::RecordedMetadata().empty());
    EXPECT_STREQ(ModuleRuntime::ModeName(MetadataMode::Superset), "Superset");
    EXPECT_STREQ(ModuleRuntime::ResultName(MetadataLoadResult::Ok), "OK");
}

TEST(Metadata, TheBootSupplementsExactlyThePrecompiledModules)
{
    EXPECT_EQ(GameConfigParams::AOTMetaAssemblyFiles, PrecompiledModuleNames());
}
