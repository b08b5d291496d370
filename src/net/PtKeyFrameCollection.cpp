// Codec and text form of PtKeyFrameCollection.
#include "net/PtKeyFrameCollection.h"

namespace Net::Pt {

// Merges, prints and encodes the commands of one frame. Each nested FrameIdxInfo is written in
// place behind a header holding its size, so EncodedSize and WriteTo must agree.
void PtKeyFrameCollection::AddKeyFramesRange(const PtKeyFrameCollection& targetCollection)
{
    // Inserting a vector's own range into itself is not allowed, since growth can invalidate the
    // source iterators; a copy is appended instead.
    if (&targetCollection == this) {
        const auto copy = targetCollection.KeyFrames;
        KeyFrames.insert(KeyFrames.end(), copy.begin(), copy.end());
        return;
    }
    KeyFrames.insert(KeyFrames.end(), targetCollection.KeyFrames.begin(), targetCollection.KeyFrames.end());
}

std::string PtKeyFrameCollection::ToString() const
{
    std::string out = "FrameIdx:" + std::to_string(FrameIdx) + "\n";
    for (const auto& info : KeyFrames) out += info.ToString() + "\n";
    return out;
}

std::vector<uint8_t> PtKeyFrameCollection::Write(const PtKeyFrameCollection& message) { return Wire::Encode(message); }
PtKeyFrameCollection PtKeyFrameCollection::Read(std::span<const uint8_t> bytes)
{
    return Wire::Decode<PtKeyFrameCollection>(bytes);
}

size_t PtKeyFrameCollection::EncodedSize(const PtKeyFrameCollection& m)
{
    // 4 bytes for FrameIdx; CollectionSize adds the count. One command without parameters gives 4
    // + 4 + (2 + 8) = 18.
    return 4 + Wire::CollectionSize(m.KeyFrames);
}

void PtKeyFrameCollection::WriteTo(General::ByteBuffer& b, const PtKeyFrameCollection& m)
{
    b.WriteInt32(m.FrameIdx);
    Wire::WriteCollection(b, m.KeyFrames);
}

PtKeyFrameCollection PtKeyFrameCollection::ReadFrom(General::ByteBuffer& b)
{
    // Verified stays 0 here, yet operator== compares it.
    PtKeyFrameCollection m;
    m.FrameIdx = b.ReadInt32();
    m.KeyFrames = Wire::ReadCollection<FrameIdxInfo>(b);
    return m;
}

} // namespace Net::Pt
