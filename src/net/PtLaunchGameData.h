// What a client needs to join a launched match: the room service's address and the match setup.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

class PtLaunchGameData {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, std::string, RSAddress, 0)
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, uint16_t, RSPort, 1)
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, uint32_t, MapId, 2)
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, std::string, ConnectionKey, 3)
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, bool, IsStandaloneMode, 4)
    NET_PT_OPTIONAL_FIELD(PtLaunchGameData, uint8_t, PlayerNumber, 5)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtLaunchGameData& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtLaunchGameData Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtLaunchGameData& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtLaunchGameData& message);
    NET_WIRE_INTERNAL static PtLaunchGameData ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtLaunchGameData&) const = default;
};

} // namespace Net::Pt
