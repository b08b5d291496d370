// Codec of PtRoom.
#include "net/PtRoom.h"

namespace Net::Pt {

// Encodes a room as a presence byte and its optional fields, with the seats last as a collection
// of nested PtRoomPlayer messages. A field added here needs the same position and width in sizing,
// writing and reading.
std::vector<uint8_t> PtRoom::Write(const PtRoom& message) { return Wire::Encode(message); }
PtRoom PtRoom::Read(std::span<const uint8_t> bytes) { return Wire::Decode<PtRoom>(bytes); }

size_t PtRoom::EncodedSize(const PtRoom& m)
{
    // A room with only RoomId and Status set takes 1 + 4 + 1 = 6 bytes.
    return 1 + (m.HasRoomId() ? 4 : 0) + (m.HasStatus() ? 1 : 0) + (m.HasMapId() ? 4 : 0) +
           (m.HasRoomOwnerUserId() ? Wire::StringSize(m.RoomOwnerUserId) : 0) + (m.HasMaxPlayerCount() ? 1 : 0) +
           (m.HasPlayers() ? Wire::CollectionSize(m.Players) : 0);
}

void PtRoom::WriteTo(General::ByteBuffer& b, const PtRoom& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasRoomId()) b.WriteUInt32(m.RoomId);
    if (m.HasStatus()) b.WriteByte(m.Status);
    if (m.HasMapId()) b.WriteUInt32(m.MapId);
    if (m.HasRoomOwnerUserId()) b.WriteString(m.RoomOwnerUserId);
    if (m.HasMaxPlayerCount()) b.WriteByte(m.MaxPlayerCount);
    if (m.HasPlayers()) Wire::WriteCollection(b, m.Players);
}

PtRoom PtRoom::ReadFrom(General::ByteBuffer& b)
{
    PtRoom m;
    // The presence bits have to be in place before the first Has test; they also record which
    // fields were absent, as those merely keep their defaults.
    m.__tag__ = b.ReadByte();
    if (m.HasRoomId()) m.RoomId = b.ReadUInt32();
    if (m.HasStatus()) m.Status = b.ReadByte();
    if (m.HasMapId()) m.MapId = b.ReadUInt32();
    if (m.HasRoomOwnerUserId()) m.RoomOwnerUserId = b.ReadString();
    if (m.HasMaxPlayerCount()) m.MaxPlayerCount = b.ReadByte();
    if (m.HasPlayers()) m.Players = Wire::ReadCollection<PtRoomPlayer>(b);
    return m;
}

} // namespace Net::Pt
