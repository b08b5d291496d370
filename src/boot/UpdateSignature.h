// Signed updates. Whoever publishes signs the server's version file and the files it names (the
// game module and the metadata images) by their SHA-256 digests with an Ed25519 key, in a
// signature file beside the version file; a package that carries the matching public key
// accepts the server's version file only with a valid signature and a module only with its
// signed digest. Keys are PEM texts (PKCS #8 private keys, SubjectPublicKeyInfo public keys), as
// OpenSSL's own tools write them. Everything here goes through OpenSSL's libcrypto.
//
// The signature file, LF line ends, no blank lines:
//   stagehand-signature 1
//   sha256 <file name> <64 lower-case hex digits>     one line per signed file
//   ed25519 <128 lower-case hex digits>              over every byte before this line
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UpdateSignature {
public:
    // The signature file, beside "version.bytes" on the update server.
    static constexpr const char* SignatureFile = "version.bytes.sig";
    // The packaged text resource that holds the public key; a package without it is unsigned.
    static constexpr const char* PublicKeyResource = "UpdateKey";

    // A fresh Ed25519 key pair as PEM texts.
    struct KeyPair {
        std::string privateKeyPem;
        std::string publicKeyPem;
    };
    static KeyPair MakeKeyPair();
    // The public key of a private key, as PEM; raises std::runtime_error when the text is no
    // Ed25519 private key.
    static std::string PublicKeyOf(const std::string& privateKeyPem);
    // Raises std::runtime_error when the text is no Ed25519 public key.
    static void CheckPublicKey(const std::string& publicKeyPem);

    // The signature file for the files (name and content, in the order given) signed with the
    // private key; raises std::runtime_error for a key that is no Ed25519 private key or a name
    // with a blank or a line end in it.
    static std::string Sign(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                            const std::string& privateKeyPem);
    // The signed digests (file name to SHA-256, lower-case hex) of a signature file whose
    // signature the public key verifies; otherwise nothing, with `why` saying what is wrong.
    // Never fails on text from outside.
    static std::optional<std::map<std::string, std::string>> Verify(const std::string& signatureFile,
                                                                    const std::string& publicKeyPem, std::string& why);

    // The SHA-256 of the bytes as 64 lower-case hex digits.
    static std::string Sha256(const uint8_t* data, size_t size);
    static std::string Sha256(const std::vector<uint8_t>& bytes) { return Sha256(bytes.data(), bytes.size()); }
    static std::string Sha256(const std::string& text)
    {
        return Sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};
