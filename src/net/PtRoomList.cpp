// Codec of PtRoomList.
#include "net/PtRoomList.h"

namespace Net::Pt {

// Encodes a list of rooms as a presence byte and, when its bit is set, a collection of nested
// PtRoom messages.
std::vector<uint8_t> PtRoomList::Write(const PtRoomList& message) { return Wire::Encode(message); }
PtRoomList PtRoomList::Read(std::span<const uint8_t> bytes) { return Wire::Decode<PtRoomList>(bytes); }

size_t PtRoomList::EncodedSize(const PtRoomList& m) { return 1 + (m.HasRooms() ? Wire::CollectionSize(m.Rooms) : 0); }

void PtRoomList::WriteTo(General::ByteBuffer& b, const PtRoomList& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasRooms()) Wire::WriteCollection(b, m.Rooms);
}

PtRoomList PtRoomList::ReadFrom(General::ByteBuffer& b)
{
    PtRoomList m;
    m.__tag__ = b.ReadByte();
    // A clear bit leaves Rooms empty; the tag still tells that apart from a list sent with no
    // rooms.
    if (m.HasRooms()) m.Rooms = Wire::ReadCollection<PtRoom>(b);
    return m;
}

} // namespace Net::Pt
