// Codec of PtKeyFrameCollectionList.
#include "net/PtKeyFrameCollectionList.h"

namespace Net::Pt {

// Encodes a list of frame collections behind a tag byte whose bits decide which fields follow.
// EncodedSize, WriteTo and ReadFrom must test the same bits in the same order.
std::vector<uint8_t> PtKeyFrameCollectionList::Write(const PtKeyFrameCollectionList& message)
{
    return Wire::Encode(message);
}
PtKeyFrameCollectionList PtKeyFrameCollectionList::Read(std::span<const uint8_t> bytes)
{
    return Wire::Decode<PtKeyFrameCollectionList>(bytes);
}

size_t PtKeyFrameCollectionList::EncodedSize(const PtKeyFrameCollectionList& m)
{
    // Elements set but empty still takes its 4-byte count, so with both bits set the size is 1 + 4
    // + 4 = 9.
    return 1 + (m.HasCurrentFrameIndex() ? 4 : 0) + (m.HasElements() ? Wire::CollectionSize(m.Elements) : 0);
}

void PtKeyFrameCollectionList::WriteTo(General::ByteBuffer& b, const PtKeyFrameCollectionList& m)
{
    b.WriteByte(m.__tag__);
    if (m.HasCurrentFrameIndex()) b.WriteInt32(m.CurrentFrameIndex);
    if (m.HasElements()) Wire::WriteCollection(b, m.Elements);
}

PtKeyFrameCollectionList PtKeyFrameCollectionList::ReadFrom(General::ByteBuffer& b)
{
    PtKeyFrameCollectionList m;
    m.__tag__ = b.ReadByte();
    // A field whose bit is clear uses no bytes and keeps its default.
    if (m.HasCurrentFrameIndex()) m.CurrentFrameIndex = b.ReadInt32();
    if (m.HasElements()) m.Elements = Wire::ReadCollection<PtKeyFrameCollection>(b);
    return m;
}

} // namespace Net::Pt
