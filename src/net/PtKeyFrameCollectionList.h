// A run of frames' commands with the frame index the sender is at.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/MessageCodec.h"
#include "net/PtKeyFrameCollection.h"

namespace Net::Pt {

class PtKeyFrameCollectionList {
public:
    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtKeyFrameCollectionList, int32_t, CurrentFrameIndex, 0)
    NET_PT_OPTIONAL_FIELD(PtKeyFrameCollectionList, std::vector<PtKeyFrameCollection>, Elements, 1)

    // The encoding: the __tag__ byte, then the fields whose bit is set.
    static std::vector<uint8_t> Write(const PtKeyFrameCollectionList& message);
    // A new message decoded from bytes; bytes after the last field are ignored.
    static PtKeyFrameCollectionList Read(std::span<const uint8_t> bytes);

    // In-place codec used when this message is nested in another one.
    NET_WIRE_INTERNAL static size_t EncodedSize(const PtKeyFrameCollectionList& message);
    NET_WIRE_INTERNAL static void WriteTo(General::ByteBuffer& buffer, const PtKeyFrameCollectionList& message);
    NET_WIRE_INTERNAL static PtKeyFrameCollectionList ReadFrom(General::ByteBuffer& buffer);

    bool operator==(const PtKeyFrameCollectionList&) const = default;
};

} // namespace Net::Pt
