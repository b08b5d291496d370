// Ed25519 signatures and SHA-256 digests through libcrypto's EVP interface; the signature file is
// parsed strictly (any line that is not exactly as written is refused), since it comes from a
// server.
#include "boot/UpdateSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace {

// Makes Ed25519 keys, writes a signature file listing files with their SHA-256 digests, and checks
// such a file against a public key. Sign and Verify must agree on the signed bytes: the header and
// the digest lines, up to and including the line end before the signature line. Verify sees no
// file contents, so its caller has to compare the returned digests with Sha256 of the actual data.
// The smart pointer aliases release the libcrypto objects on every exit, exceptions included.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextFree>;

// The line end belongs to the constant, so a first line such as "stagehand-signature 10" does not
// match.
constexpr const char* Header = "stagehand-signature 1\n";
constexpr const char* DigestPrefix = "sha256 ";
constexpr const char* SignaturePrefix = "ed25519 ";

// The high four bits come first: the byte 175 gives 175 >> 4 = 10 and 175 & 15 = 15, written "af".
std::string Hex(const unsigned char* bytes, size_t size)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// The bytes of exactly `length` lower-case hex digits, or nothing.
std::optional<std::vector<unsigned char>> FromHex(const std::string& hex, size_t length)
{
    // The exact length keeps the index 2 * i + 1 below inside the text.
    if (hex.size() != length * 2) return std::nullopt;
    // Upper-case digits map to -1 like any other character, so a digest has just one accepted
    // spelling.
    auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    std::vector<unsigned char> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        int high = value(hex[2 * i]), low = value(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For example "3f" gives 3 * 16 + 15 = 63.
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

// The BIO reads the caller's buffer without copying it, so the text must outlive the returned
// object.
Bio ReadBio(const std::string& text) { return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size()))); }

std::string BioText(BIO* bio)
{
    char* data = nullptr;
    // The pointer refers to memory the BIO owns, so the string copies the bytes before the BIO is
    // freed.
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(length));
}

Key PrivateKey(const std::string& pem)
{
    Bio bio = ReadBio(pem);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw std::runtime_error("no Ed25519 private key (PEM)");
    return key;
}

// Returns null where PrivateKey throws, so that Verify can report a bad key through why;
// CheckPublicKey turns the null into an exception.
Key PublicKey(const std::string& pem)
{
    Bio bio = ReadBio(pem);
    Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    return key;
}

std::string PublicPem(EVP_PKEY* key)
{
    Bio out(BIO_new(BIO_s_mem()));
    if (!out || PEM_write_bio_PUBKEY(out.get(), key) != 1) throw std::runtime_error("cannot write the public key");
    return BioText(out.get());
}

} // namespace

UpdateSignature::KeyPair UpdateSignature::MakeKeyPair()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) throw std::runtime_error("cannot make an Ed25519 key");
    Bio out(BIO_new(BIO_s_mem()));
    // The null cipher writes the key as unencrypted PEM, which PrivateKey reads back without a
    // passphrase.
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("cannot write the private key");
    return {BioText(out.get()), PublicPem(key.get())};
}

std::string UpdateSignature::PublicKeyOf(const std::string& privateKeyPem)
{
    // The temporary key lives until the end of this statement, so the raw pointer stays valid
    // throughout PublicPem.
    return PublicPem(PrivateKey(privateKeyPem).get());
}

void UpdateSignature::CheckPublicKey(const std::string& publicKeyPem)
{
    if (!PublicKey(publicKeyPem)) throw std::runtime_error("no Ed25519 public key (PEM)");
}

std::string UpdateSignature::Sign(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                  const std::string& privateKeyPem)
{
    Key key = PrivateKey(privateKeyPem);
    std::string text = Header;
    for (const auto& [name, content] : files) {
        // Blanks separate the fields and line ends separate the entries, so a name containing
        // either would change how Verify splits the text.
        if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos)
            throw std::runtime_error("a signed file name may hold no blank or line end: '" + name + "'");
        text += DigestPrefix + name + " " + Sha256(content) + "\n";
    }
    MdContext context(EVP_MD_CTX_new());
    // An Ed25519 signature is 64 bytes, which Hex turns into the 128 digits Verify expects.
    unsigned char signature[64];
    size_t length = sizeof signature;
    // Ed25519 takes no separate digest type, hence the null argument, and signs the whole message
    // in one call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw std::runtime_error("cannot sign");
    return text + SignaturePrefix + Hex(signature, length) + "\n";
}

std::optional<std::map<std::string, std::string>>
UpdateSignature::Verify(const std::string& signatureFile, const std::string& publicKeyPem, std::string& why)
{
    if (signatureFile.rfind(Header, 0) != 0) {
        why = "the signature file does not begin with \"stagehand-signature 1\"";
        return std::nullopt;
    }
    // Searching from the end finds the last signature line, and the leading line end ties the
    // match to a line start. The header's own line end serves when no digest lines exist; the
    // result is then an empty map.
    const size_t signatureLine = signatureFile.rfind(std::string("\n") + SignaturePrefix);
    if (signatureLine == std::string::npos) {
        why = "the signature file holds no signature line";
        return std::nullopt;
    }
    // The + 1 keeps the line end that Sign included in the signed bytes.
    const std::string signedPart = signatureFile.substr(0, signatureLine + 1);
    std::string last = signatureFile.substr(signatureLine + 1 + std::string(SignaturePrefix).size());
    // One final line end is optional; a second one would leave 129 characters and be refused.
    if (!last.empty() && last.back() == '\n') last.pop_back();
    std::optional<std::vector<unsigned char>> signature = FromHex(last, 64);
    if (!signature) {
        why = "the signature line is not 128 lower-case hex digits";
        return std::nullopt;
    }

    std::map<std::string, std::string> digests;
    size_t at = std::string(Header).size();
    while (at < signedPart.size()) {
        // signedPart ends with a line end, so this search succeeds on each pass and the loop
        // reaches the end exactly.
        const size_t end = signedPart.find('\n', at);
        const std::string line = signedPart.substr(at, end - at);
        at = end + 1;
        // In "sha256 a.dll " plus the digest the last blank is at 12 and the prefix is 7 long, so
        // the name is the 5 characters from 7. A blank below 8 would mean an empty or absent name.
        const size_t blank = line.rfind(' ');
        if (line.rfind(DigestPrefix, 0) != 0 || blank == std::string::npos ||
            blank < std::string(DigestPrefix).size() + 1 || !FromHex(line.substr(blank + 1), 32)) {
            why = "the signature file has a line that is no \"sha256 <file> <digest>\" line";
            return std::nullopt;
        }
        const std::string name = line.substr(std::string(DigestPrefix).size(),
                                             blank - std::string(DigestPrefix).size());
        // Splitting at the last blank leaves extra blanks in the name, which are refused here;
        // emplace reports a repeated name by returning false.
        if (name.find(' ') != std::string::npos || !digests.emplace(name, line.substr(blank + 1)).second) {
            why = "the signature file names a file in a bad form or twice: " + name;
            return std::nullopt;
        }
    }

    Key key = PublicKey(publicKeyPem);
    if (!key) {
        why = "the package's public key is no Ed25519 public key";
        return std::nullopt;
    }
    MdContext context(EVP_MD_CTX_new());
    // The calls return 1 only on success and zero or a negative value otherwise, so the results
    // are compared with 1. The parsed digests are returned only after this check.
    const bool valid = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                       EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                                        reinterpret_cast<const unsigned char*>(signedPart.data()),
                                        signedPart.size()) == 1;
    if (!valid) {
        why = "the signature does not verify with the package's public key";
        return std::nullopt;
    }
    return digests;
}

std::string UpdateSignature::Sha256(const uint8_t* data, size_t size)
{
    // The buffer fits the largest digest libcrypto supports; length becomes 32 for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}
