// Codec of PtSearchHostResult.
#include "net/PtSearchHostResult.h"

namespace Net::Pt {

// Encodes a search answer as a string and an int32, both written unconditionally, so even a
// default-constructed result takes the string's size plus 4 bytes.
std::vector<uint8_t> PtSearchHostResult::Write(const PtSearchHostResult& message) { return Wire::Encode(message); }
PtSearchHostResult PtSearchHostResult::Read(std::span<const uint8_t> bytes)
{
    return Wire::Decode<PtSearchHostResult>(bytes);
}

size_t PtSearchHostResult::EncodedSize(const PtSearchHostResult& m) { return Wire::StringSize(m.connectKey) + 4; }

void PtSearchHostResult::WriteTo(General::ByteBuffer& b, const PtSearchHostResult& m)
{
    b.WriteString(m.connectKey).WriteInt32(m.hashCode);
}

PtSearchHostResult PtSearchHostResult::ReadFrom(General::ByteBuffer& b)
{
    PtSearchHostResult m;
    // Must come before hashCode, whose position depends on the string's length.
    m.connectKey = b.ReadString();
    m.hashCode = b.ReadInt32();
    return m;
}

} // namespace Net::Pt
