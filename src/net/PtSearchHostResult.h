// A host's answer to a search: the key to connect with and its hash code; no presence byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

class PtSearchHostResult {
public:
    std::string connectKey;
    int32_t hashCode = 0;

    // The encoding: connectKey (string), then hashCode (int32).
    static std::vector<uint8_t> Write(const PtSearchHostResult& message);
    // A new result decoded from bytes; bytes after the last field are ignored.
    static PtSearchHostResult Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtSearchHostResult& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtSearchHostResult& message);
    NET_WIRE_INTERNAL static PtSearchHostResult ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtSearchHostResult&) const = default;
};

} // namespace Net::Pt
