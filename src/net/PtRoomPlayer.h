// One seat of a room and who sits in it; all eight bits of the __tag__ byte are in use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

class PtRoomPlayer {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, uint32_t, EntityId, 0)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, uint8_t, TeamId, 1)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, std::string, NickName, 2)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, std::string, UserId, 3)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, std::string, Password, 4)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, uint8_t, Status, 5)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, uint8_t, Type, 6)
    NET_PT_OPTIONAL_FIELD(PtRoomPlayer, uint8_t, Color, 7)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtRoomPlayer& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtRoomPlayer Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtRoomPlayer& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtRoomPlayer& message);
    NET_WIRE_INTERNAL static PtRoomPlayer ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtRoomPlayer&) const = default;
};

} // namespace Net::Pt
