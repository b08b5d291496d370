// The commands of one frame; no presence byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/FrameIdxInfo.h"
#include "net/MessageCodec.h"

namespace Net::Pt {

class PtKeyFrameCollection {
public:
    int32_t FrameIdx = 0;
    std::vector<FrameIdxInfo> KeyFrames;
    uint32_t Verified = 0; // local bookkeeping; never on the wire

    // Appends all of the other collection's key frames, in order.
    void AddKeyFramesRange(const PtKeyFrameCollection& targetCollection);
    // "FrameIdx:{0}\n", then each key frame's text followed by "\n".
    std::string ToString() const;

    // The encoding: FrameIdx (int32), the int32 count, each key frame as a byte block.
    static std::vector<uint8_t> Write(const PtKeyFrameCollection& message);
    // A new collection decoded from bytes; bytes after the last field are ignored.
    static PtKeyFrameCollection Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtKeyFrameCollection& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtKeyFrameCollection& message);
    NET_WIRE_INTERNAL static PtKeyFrameCollection ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtKeyFrameCollection&) const = default;
};

} // namespace Net::Pt
