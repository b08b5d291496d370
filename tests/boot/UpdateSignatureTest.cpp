// Signature files: what is signed verifies with the matching public key and names each file's
// SHA-256; a changed byte, another key, or a file in any other form is refused with the reason.
#include "boot/UpdateSignature.h"

#include <gtest/gtest.h>

namespace {

// Signs two small files with a fresh key pair, verifies the resulting text, and then feeds Verify
// altered texts and keys to check each refusal and its reason. Sign turns names and contents into
// a header, one digest line for each file and a closing signature line; Verify takes that text
// with the public key and returns the digests by name, or nothing and a reason. No state is
// shared, since each test makes its own keys and file.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The order of the members matters: they are initialised as declared, and the file needs the
// private key from the pair above it.
struct Signed {
    UpdateSignature::KeyPair keys = UpdateSignature::MakeKeyPair();
    std::string file = UpdateSignature::Sign(
        {{"version.bytes", Bytes("1.0.2\nABC.2")}, {"quill_MD5ABC", Bytes("module")}}, keys.privateKeyPem);
};

} // namespace

TEST(UpdateSignature, ASignedFileVerifiesAndNamesTheDigestsOfItsFiles)
{
    Signed s;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(s.file.rfind("stagehand-signature 1\nsha256 version.bytes ", 0), 0u) << s.file;
    EXPECT_EQ(UpdateSignature::PublicKeyOf(s.keys.privateKeyPem), s.keys.publicKeyPem);
    std::string why;
    auto digests = UpdateSignature::Verify(s.file, s.keys.publicKeyPem, why);
    ASSERT_TRUE(digests) << why;
    EXPECT_EQ(*digests, (std::map<std::string, std::string>{
                            {"version.bytes", UpdateSignature::Sha256(std::string("1.0.2\nABC.2"))},
                            {"quill_MD5ABC", UpdateSignature::Sha256(Bytes("module"))}}));
    // The well-known test value for "abc" ties Sha256 to the standard; the comparisons above would
    // also hold if signer and test shared the same wrong hash.
    EXPECT_EQ(UpdateSignature::Sha256(std::string("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UpdateSignature, AnythingButTheSignedTextWithItsKeyIsRefusedWithTheReason)
{
    Signed s;
    const std::string other = UpdateSignature::MakeKeyPair().publicKeyPem;
    // Changes the first match in a copy, leaving the signed text intact for the other rows. The
    // searched text must occur, as replace throws when given the position of a failed find.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = s.file;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string digestOfVersion = UpdateSignature::Sha256(std::string("1.0.2\nABC.2"));
    struct Case {
        std::string name, file, key, why;
    };
    // Rows that keep the line format, such as a digest beginning with "0000", get as far as the
    // signature check and fail there. Rows that break the format are refused with the reason for
    // that part.
    for (const Case& c : std::vector<Case>{
             {"another key", s.file, other, "the signature does not verify"},
             {"a changed digest", replaced(digestOfVersion.substr(0, 4), "0000"), s.keys.publicKeyPem,
              "the signature does not verify"},
             {"a changed name", replaced("quill_MD5ABC", "quill_MD5ABD"), s.keys.publicKeyPem,
              "the signature does not verify"},
             {"CR LF line ends", replaced("\nsha256 quill", "\r\nsha256 quill"), s.keys.publicKeyPem,
              "no \"sha256 <file> <digest>\" line"},
             {"no header", s.file.substr(s.file.find('\n') + 1), s.keys.publicKeyPem, "does not begin with"},
             {"no signature", s.file.substr(0, s.file.find("ed25519 ")), s.keys.publicKeyPem, "no signature line"},
             {"a short signature", s.file.substr(0, s.file.size() - 3) + "\n", s.keys.publicKeyPem,
              "not 128 lower-case hex digits"},
             {"a line after the signature", s.file + "sha256 x 00\n", s.keys.publicKeyPem,
              "not 128 lower-case hex digits"},
             {"a blank line", replaced("\nsha256 quill", "\n\nsha256 quill"), s.keys.publicKeyPem,
              "no \"sha256 <file> <digest>\" line"},
             {"a key that is none", s.file, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n",
              "no Ed25519 public key"},
             {"empty", "", s.keys.publicKeyPem, "does not begin with"},
         }) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(UpdateSignature::Verify(c.file, c.key, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(UpdateSignature, KeysThatAreNotEd25519AndBadNamesAreRefusedWhenSigning)
{
    Signed s;
    EXPECT_THROW(UpdateSignature::Sign({{"f", {}}}, s.keys.publicKeyPem), std::runtime_error)
        << "a public key cannot sign";
    // A space separates the fields of a digest line, so a name that contains one could not be read
    // back.
    EXPECT_THROW(UpdateSignature::Sign({{"a b", {}}}, s.keys.privateKeyPem), std::runtime_error);
    EXPECT_THROW(UpdateSignature::CheckPublicKey(s.keys.privateKeyPem), std::runtime_error);
    EXPECT_NO_THROW(UpdateSignature::CheckPublicKey(s.keys.publicKeyPem));
}
