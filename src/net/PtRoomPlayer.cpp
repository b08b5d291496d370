// Codec of PtRoomPlayer.
#include "net/PtRoomPlayer.h"

namespace Net::Pt {

// Encodes one seat as a presence byte and up to eight optional fields, lowest bit first. The
// fields carry no ids or lengths of their own apart from what a string needs, so a reader finds
// each one only by walking the same order as the writer.
std::vector<uint8_t> PtRoomPlayer::Write(const PtRoomPlayer& message) { return Wire::Encode(message); }
PtRoomPlayer PtRoomPlayer::Read(std::span<const uint8_t> bytes) { return Wire::Decode<PtRoomPlayer>(bytes); }

size_t PtRoomPlayer::EncodedSize(const PtRoomPlayer& m)
{
    // With EntityId, TeamId and Color set, the tag is 0x83 (bits 0, 1 and 7) and the size is 1 + 4
    // + 1 + 1 = 7.
    return 1 + (m.HasEntityId() ? 4 : 0) + (m.HasTeamId() ? 1 : 0) +
           (m.HasNickName() ? Wire::StringSize(m.NickName) : 0) + (m.HasUserId() ? Wire::StringSize(m.UserId) : 0) +
           (m.HasPassword() ? Wire::StringSize(m.Password) : 0) + (m.HasStatus() ? 1 : 0) + (m.HasType() ? 1 : 0) +
           (m.HasColor() ? 1 : 0);
}

void PtRoomPlayer::WriteTo(General::ByteBuffer& b, const PtRoomPlayer& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasEntityId()) b.WriteUInt32(m.EntityId);
    if (m.HasTeamId()) b.WriteByte(m.TeamId);
    if (m.HasNickName()) b.WriteString(m.NickName);
    if (m.HasUserId()) b.WriteString(m.UserId);
    if (m.HasPassword()) b.WriteString(m.Password);
    if (m.HasStatus()) b.WriteByte(m.Status);
    if (m.HasType()) b.WriteByte(m.Type);
    if (m.HasColor()) b.WriteByte(m.Color);
}

PtRoomPlayer PtRoomPlayer::ReadFrom(General::ByteBuffer& b)
{
    PtRoomPlayer m;
    // Read ahead of the fields, as each Has test below depends on it.
    m.__tag__ = b.ReadByte();
    if (m.HasEntityId()) m.EntityId = b.ReadUInt32();
    if (m.HasTeamId()) m.TeamId = b.ReadByte();
    if (m.HasNickName()) m.NickName = b.ReadString();
    if (m.HasUserId()) m.UserId = b.ReadString();
    if (m.HasPassword()) m.Password = b.ReadString();
    if (m.HasStatus()) m.Status = b.ReadByte();
    if (m.HasType()) m.Type = b.ReadByte();
    if (m.HasColor()) m.Color = b.ReadByte();
    return m;
}

} // namespace Net::Pt
