// The six list messages (floats, int16, int32, uint16, uint32, strings): a __tag__ byte whose
// bit 0 marks Elements present, then the elements as a collection written element by element.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/MessageCodec.h"

namespace Net::Pt {

// How one element of a list message is written, read and sized.
template <class T>
struct ListElementCodec;

template <>
struct ListElementCodec<float> {
    static size_t Size(float) { return 4; }
    static void Write(General::ByteBuffer& b, float v) { b.WriteFloat(v); }
    static float Read(General::ByteBuffer& b) { return b.ReadFloat(); }
};
template <>
struct ListElementCodec<int16_t> {
    static size_t Size(int16_t) { return 2; }
    static void Write(General::ByteBuffer& b, int16_t v) { b.WriteInt16(v); }
    static int16_t Read(General::ByteBuffer& b) { return b.ReadInt16(); }
};
template <>
struct ListElementCodec<int32_t> {
    static size_t Size(int32_t) { return 4; }
    static void Write(General::ByteBuffer& b, int32_t v) { b.WriteInt32(v); }
    static int32_t Read(General::ByteBuffer& b) { return b.ReadInt32(); }
};
template <>
struct ListElementCodec<uint16_t> {
    static size_t Size(uint16_t) { return 2; }
    static void Write(General::ByteBuffer& b, uint16_t v) { b.WriteUInt16(v); }
    static uint16_t Read(General::ByteBuffer& b) { return b.ReadUInt16(); }
};
template <>
struct ListElementCodec<uint32_t> {
    static size_t Size(uint32_t) { return 4; }
    static void Write(General::ByteBuffer& b, uint32_t v) { b.WriteUInt32(v); }
    static uint32_t Read(General::ByteBuffer& b) { return b.ReadUInt32(); }
};
template <>
struct ListElementCodec<std::string> {
    static size_t Size(const std::string& v) { return Wire::StringSize(v); }
    static void Write(General::ByteBuffer& b, const std::string& v) { b.WriteString(v); }
    static std::string Read(General::ByteBuffer& b) { return b.ReadString(); }
};

template <class T>
class PtListMessage {
public:
    using Element = T;
    using Codec = ListElementCodec<T>;

    uint8_t __tag__ = 0;
    NET_PT_OPTIONAL_FIELD(PtListMessage, std::vector<T>, Elements, 0)

    // The encoding: the __tag__ byte, then, when bit 0 is set, the int32 count and the elements.
    static std::vector<uint8_t> Write(const PtListMessage& message) { return Wire::Encode(message); }
    // A new list message decoded from bytes; bytes after the last field are ignored.
    static PtListMessage Read(std::span<const uint8_t> bytes) { return Wire::Decode<PtListMessage>(bytes); }

    // In-place codec used when this message is nested in another one.
    static size_t EncodedSize(const PtListMessage& m)
    {
        if (!m.HasElements()) return 1;
        size_t n = 5;
        for (const T& v : m.Elements) n += Codec::Size(v);
        return n;
    }
    static void WriteTo(General::ByteBuffer& b, const PtListMessage& m)
    {
        b.WriteByte(m.__tag__);
        if (m.HasElements()) b.WriteCollection(m.Elements, [&b](const T& v) { Codec::Write(b, v); });
    }
    static PtListMessage ReadFrom(General::ByteBuffer& b)
    {
        PtListMessage m;
        m.__tag__ = b.ReadByte();
        if (m.HasElements()) m.Elements = b.ReadCollection([&b]() { return Codec::Read(b); });
        return m;
    }

    bool operator==(const PtListMessage&) const = default;
};

using PtFloatList = PtListMessage<float>;
using PtInt16List = PtListMessage<int16_t>;
using PtInt32List = PtListMessage<int32_t>;
using PtUInt16List = PtListMessage<uint16_t>;
using PtUInt32List = PtListMessage<uint32_t>;
using PtStringList = PtListMessage<std::string>;

} // namespace Net::Pt
