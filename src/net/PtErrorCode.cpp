// Codec of PtErrorCode.
#include "net/PtErrorCode.h"

namespace Net::Pt {

// Encodes an error code as a tag byte and an optional Id: 5 bytes when bit 0 is set, otherwise 1,
// leaving out an Id assigned without SetId.
std::vector<uint8_t> PtErrorCode::Write(const PtErrorCode& message) { return Wire::Encode(message); }
PtErrorCode PtErrorCode::Read(std::span<const uint8_t> bytes) { return Wire::Decode<PtErrorCode>(bytes); }

size_t PtErrorCode::EncodedSize(const PtErrorCode& m) { return 1 + (m.HasId() ? 4 : 0); }

void PtErrorCode::WriteTo(General::ByteBuffer& b, const PtErrorCode& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasId()) b.WriteInt32(m.Id);
}

PtErrorCode PtErrorCode::ReadFrom(General::ByteBuffer& b)
{
    PtErrorCode m;
    // The tag comes first because HasId tests it.
    m.__tag__ = b.ReadByte();
    if (m.HasId()) m.Id = b.ReadInt32();
    return m;
}

} // namespace Net::Pt
