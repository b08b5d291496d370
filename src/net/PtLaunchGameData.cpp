// Codec of PtLaunchGameData.
#include "net/PtLaunchGameData.h"

namespace Net::Pt {

// Converts the message to and from a presence byte followed by its optional fields in ascending
// bit order. Sizing, writing and reading test the same presence bits, so the three field lists
// must stay in step.
std::vector<uint8_t> PtLaunchGameData::Write(const PtLaunchGameData& message) { return Wire::Encode(message); }
PtLaunchGameData PtLaunchGameData::Read(std::span<const uint8_t> bytes)
{
    return Wire::Decode<PtLaunchGameData>(bytes);
}

size_t PtLaunchGameData::EncodedSize(const PtLaunchGameData& m)
{
    // The leading 1 is the presence byte. With only RSPort and MapId set, the size is 1 + 2 + 4 =
    // 7.
    return 1 + (m.HasRSAddress() ? Wire::StringSize(m.RSAddress) : 0) + (m.HasRSPort() ? 2 : 0) +
           (m.HasMapId() ? 4 : 0) + (m.HasConnectionKey() ? Wire::StringSize(m.ConnectionKey) : 0) +
           (m.HasIsStandaloneMode() ? 1 : 0) + (m.HasPlayerNumber() ? 1 : 0);
}

void PtLaunchGameData::WriteTo(General::ByteBuffer& b, const PtLaunchGameData& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasRSAddress()) b.WriteString(m.RSAddress);
    if (m.HasRSPort()) b.WriteUInt16(m.RSPort);
    if (m.HasMapId()) b.WriteUInt32(m.MapId);
    if (m.HasConnectionKey()) b.WriteString(m.ConnectionKey);
    if (m.HasIsStandaloneMode()) b.WriteBool(m.IsStandaloneMode);
    if (m.HasPlayerNumber()) b.WriteByte(m.PlayerNumber);
}

PtLaunchGameData PtLaunchGameData::ReadFrom(General::ByteBuffer& b)
{
    PtLaunchGameData m;
    // The tag must be read first because the Has tests below consult it; a field whose bit is
    // clear takes no bytes and keeps its default.
    m.__tag__ = b.ReadByte();
    if (m.HasRSAddress()) m.RSAddress = b.ReadString();
    if (m.HasRSPort()) m.RSPort = b.ReadUInt16();
    if (m.HasMapId()) m.MapId = b.ReadUInt32();
    if (m.HasConnectionKey()) m.ConnectionKey = b.ReadString();
    if (m.HasIsStandaloneMode()) m.IsStandaloneMode = b.ReadBool();
    if (m.HasPlayerNumber()) m.PlayerNumber = b.ReadByte();
    return m;
}

} // namespace Net::Pt
