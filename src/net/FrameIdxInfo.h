// One command of one entity in one frame; no presence byte, every field is always written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

class FrameIdxInfo {
public:
    uint16_t Cmd = 0; // a FrameCommand code
    uint32_t EntityId = 0;
    std::vector<uint8_t> ParamsContent; // the command's parameters, opaque here

    FrameIdxInfo() = default;
    // A command with its entity and parameters (the parameter bytes are taken over, not copied).
    FrameIdxInfo(uint16_t cmd, uint32_t eId, std::vector<uint8_t> param);

    // True when the entity and the command are the same; the parameters are not compared.
    bool EqualsInfo(const FrameIdxInfo& target) const;
    // Orders by EntityId, then by Cmd: negative, zero or positive.
    int CompareTo(const FrameIdxInfo& other) const;
    // A copy with its own parameter bytes.
    FrameIdxInfo Clone() const;
    // "[CMD={0} EntityID={1} Content={2}]", the parameters in decimal joined by ",".
    std::string ToString() const;

    // The encoding: Cmd (uint16), EntityId (uint32), ParamsContent (byte block).
    static std::vector<uint8_t> Write(const FrameIdxInfo& message);
    // A new command decoded from bytes; bytes after the last field are ignored.
    static FrameIdxInfo Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    static size_t EncodedSize(const FrameIdxInfo& message) { return 6 + Wire::BlockSize(message.ParamsContent.size()); }
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const FrameIdxInfo& message);
    NET_WIRE_INTERNAL static FrameIdxInfo ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const FrameIdxInfo&) const = default;
};

} // namespace Net::Pt
