// An error code that a service sends back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

class PtErrorCode {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtErrorCode, int32_t, Id, 0)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtErrorCode& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtErrorCode Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtErrorCode& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtErrorCode& message);
    NET_WIRE_INTERNAL static PtErrorCode ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtErrorCode&) const = default;
};

} // namespace Net::Pt
