// The rooms that a gate service lists.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/MessageCodec.h"
#include "net/PtRoom.h"

namespace Net::Pt {

class PtRoomList {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtRoomList, std::vector<PtRoom>, Rooms, 0)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtRoomList& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtRoomList Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtRoomList& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtRoomList& message);
    NET_WIRE_INTERNAL static PtRoomList ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtRoomList&) const = default;
};

} // namespace Net::Pt
