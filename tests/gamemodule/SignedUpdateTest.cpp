// Signed updates end to end: a signed publish boots with the package's key; a tampered version
// file, a module that misses its signed digest, a signature by another key and a missing
// signature are each refused with a log line naming the cause, and the game still boots with what
// is installed; a package without a key ignores the signature as it always could.
#include "BootHarness.h"

#include "boot/UpdateSignature.h"

#include <gtest/gtest.h>

namespace {

const std::string SignaturePath = "/ABResources/Android_All/version.bytes.sig";

// The signature file of the server folder as published, with some of its signed content replaced.
std::string SignedWith(BootHarness& h, const std::string& privateKey, const std::vector<uint8_t>& moduleBytes)
{
    const std::string folder = h.root + "/server/ABResources/Android_All/";
    const std::string version = BootHarness::ReadText(folder + "version.bytes");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files{
        {"version.bytes", {version.begin(), version.end()}},
        {h.published.moduleFile + "_MD5" + h.published.moduleDigest, moduleBytes}};
    return UpdateSignature::Sign(files, privateKey);
}

} // namespace

TEST(SignedUpdate, ASignedPublishBootsWithItsKey)
{
    BootHarness h(BootHarness::Signing::Both);
    ASSERT_TRUE(fs::exists(h.root + "/server" + SignaturePath));
    ASSERT_TRUE(h.device->Resources().Contains(UpdateSignature::PublicKeyResource));
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(SignaturePath), 1);
    EXPECT_EQ(h.Count("The server's version file carries a valid signature"), 1);
    EXPECT_EQ(h.moduleSource, "download");
    EXPECT_EQ(h.Count("Quill: the game has started"), 1);
}

TEST(SignedUpdate, WhatTheSignatureDoesNotVouchForIsRefusedAndTheInstalledModuleBoots)
{
    struct Case {
        std::string name;
        std::function<void(BootHarness&)> fault;
        std::string cause; // in the refusal's log line
        bool cachedBefore; // a signed update was installed before the fault
        int moduleRequests;
    };
    const std::string versionPath = BootHarness::ServerVersionPath();
    // a newer build that would be taken, were its version file not refused
    auto tamperVersion = [versionPath](BootHarness& h) {
        std::string version = BootHarness::ReadText(h.root + "/server" + versionPath);
        h.http.Text(versionPath, "1.0.3\n0123456789ABCDEF0123456789ABCDEF.3" + version.substr(version.find('\n', 6)));
    };
    for (const Case& c : std::vector<Case>{
             {"a tampered version file", tamperVersion, "The server's version file is refused: its SHA-256 ", false, 0},
             {"a tampered version file, a signed update installed", tamperVersion,
              "The server's version file is refused: its SHA-256 ", true, 0},
             {"a module that misses its signed digest",
              [](BootHarness& h) {
                  h.http.Text(SignaturePath,
                              SignedWith(h, BootHarness::ReadText(h.keyFiles.first), {'o', 't', 'h', 'e', 'r'}));
              },
              "DLL From Server refused: ", false, 1},
             {"a signature by another key",
              [](BootHarness& h) {
                  const auto module = BootHarness::Read(h.root + "/server" + h.ModulePath());
                  h.http.Text(SignaturePath, SignedWith(h, UpdateSignature::MakeKeyPair().privateKeyPem, module));
              },
              "The server's version file is refused: the signature does not verify with the package's public key",
              false, 0},
             {"a missing signature", [](BootHarness& h) { h.http.Status(SignaturePath, 404); },
              "The server's version file is refused: its signature file ", false, 0},
         }) {
        SCOPED_TRACE(c.name);
        BootHarness h(BootHarness::Signing::Both);
        if (c.cachedBefore) {
            ASSERT_TRUE(h.Boot()) << h.message;
        }
        const int before = h.http.Hits(h.ModulePath());
        c.fault(h);

        ASSERT_TRUE(h.Boot()) << h.message;
        EXPECT_EQ(h.Count(c.cause), 1) << "the refusal names its cause";
        EXPECT_EQ(h.http.Hits(h.ModulePath()) - before, c.moduleRequests) << "no attempts after a refusal";
        EXPECT_EQ(h.moduleSource, c.cachedBefore ? "cache" : "package");
        EXPECT_EQ(h.Count("Quill: the game has started"), 1);
        if (!c.cachedBefore) {
            EXPECT_FALSE(fs::exists(h.CachedModule())) << "nothing refused is cached";
        }
    }
}

TEST(SignedUpdate, APackageWithoutAKeyBootsAsItAlwaysDid)
{
    BootHarness h(BootHarness::Signing::ServerOnly);
    h.http.Status(SignaturePath, 404);
    ASSERT_TRUE(h.Boot()) << h.message;
    EXPECT_EQ(h.http.Hits(SignaturePath), 0);
    EXPECT_EQ(h.moduleSource, "download");
}
