// A room of the gate service: its id, state, map, owner and seats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"
#include "net/PtRoomPlayer.h"

namespace Net::Pt {

class PtRoom {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtRoom, uint32_t, RoomId, 0)
    NET_PT_OPTIONAL_FIELD(PtRoom, uint8_t, Status, 1)
    NET_PT_OPTIONAL_FIELD(PtRoom, uint32_t, MapId, 2)
    NET_PT_OPTIONAL_FIELD(PtRoom, std::string, RoomOwnerUserId, 3)
    NET_PT_OPTIONAL_FIELD(PtRoom, uint8_t, MaxPlayerCount, 4)
    NET_PT_OPTIONAL_FIELD(PtRoom, std::vector<PtRoomPlayer>, Players, 5)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtRoom& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtRoom Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtRoom& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtRoom& message);
    NET_WIRE_INTERNAL static PtRoom ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtRoom&) const = default;
};

} // namespace Net::Pt
