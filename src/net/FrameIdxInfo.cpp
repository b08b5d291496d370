// Frame commands: codec, ordering and text form.
#include "net/FrameIdxInfo.h"

#include "net/Extends.h"

namespace Net::Pt {

// Carries one entity command to and from bytes and gives it an order and a text form. Write and
// Read go through the Wire templates, which call WriteTo and ReadFrom; these must handle the
// fields in the same order, as nothing in the bytes marks them.
FrameIdxInfo::FrameIdxInfo(uint16_t cmd, uint32_t eId, std::vector<uint8_t> param)
    : Cmd(cmd), EntityId(eId), ParamsContent(std::move(param))
{
}

bool FrameIdxInfo::EqualsInfo(const FrameIdxInfo& target) const
{
    return EntityId == target.EntityId && Cmd == target.Cmd;
}

int FrameIdxInfo::CompareTo(const FrameIdxInfo& other) const
{
    // Compared, not subtracted: for ids 0 and 3000000000 an unsigned difference wraps to
    // 1294967296, a positive result for the smaller id.
    if (EntityId != other.EntityId) return EntityId < other.EntityId ? -1 : 1;
    if (Cmd != other.Cmd) return Cmd < other.Cmd ? -1 : 1;
    return 0;
}

FrameIdxInfo FrameIdxInfo::Clone() const { return FrameIdxInfo(Cmd, EntityId, ParamsContent); }

std::string FrameIdxInfo::ToString() const
{
    return "[CMD=" + std::to_string(Cmd) + " EntityID=" + std::to_string(EntityId) +
           " Content=" + General::Extends::Join(',', ParamsContent, [](uint8_t b) { return std::to_string(b); }) + "]";
}

std::vector<uint8_t> FrameIdxInfo::Write(const FrameIdxInfo& message) { return Wire::Encode(message); }
FrameIdxInfo FrameIdxInfo::Read(std::span<const uint8_t> bytes) { return Wire::Decode<FrameIdxInfo>(bytes); }

void FrameIdxInfo::WriteTo(General::ByteBuffer& b, const FrameIdxInfo& m)
{
    // Must produce exactly EncodedSize bytes, because a parent collection writes that size as the
    // block header first.
    b.WriteUInt16(m.Cmd).WriteUInt32(m.EntityId).WriteBytes(m.ParamsContent);
}

FrameIdxInfo FrameIdxInfo::ReadFrom(General::ByteBuffer& b)
{
    FrameIdxInfo m;
    m.Cmd = b.ReadUInt16();
    m.EntityId = b.ReadUInt32();
    m.ParamsContent = b.ReadBytes();
    return m;
}

} // namespace Net::Pt
