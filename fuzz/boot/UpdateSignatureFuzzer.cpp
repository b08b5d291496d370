// Feeds arbitrary text to the reader of the signature file that a signed package fetches from
// the update server; it may refuse anything, never fail.
#include "boot/UpdateSignature.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string publicKey = UpdateSignature::MakeKeyPair().publicKeyPem;
    std::string why;
    UpdateSignature::Verify(std::string(reinterpret_cast<const char*>(data), size), publicKey, why);
    return 0;
}
