// What every wire message shares: the presence-byte field declaration, byte-block sizes, and
// nested messages written straight into their parent's buffer (sized up front, so that an encode
// allocates once instead of once per nested element).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "net/ByteBuffer.h"

// Declares an optional field of a message with a `__tag__` byte: the field itself (assigning it
// leaves the byte alone), Set<Name> (stores, sets the field's bit, returns the message for
// chaining) and Has<Name> (tests the bit).
#define NET_PT_OPTIONAL_FIELD(Message, Type, Name, Bit)                                                                \
    Type Name{};                                                                                                       \
    Message& Set##Name(Type value)                                                                                     \
    {                                                                                                                  \
        Name = std::move(value);                                                                                       \
        __tag__ = static_cast<uint8_t>(__tag__ | (1u << (Bit)));                                                       \
        return *this;                                                                                                  \
    }                                                                                                                  \
    bool Has##Name() const { return (__tag__ & (1u << (Bit))) != 0; }

// The in-place codec functions of the messages are for the library's own use: kept out of the
// exported symbols so that calls between them bind directly and can be inlined.
#define NET_WIRE_INTERNAL __attribute__((visibility("hidden")))

namespace Net::Wire {

// Bytes that a byte block of n data bytes takes on the wire.
constexpr size_t BlockSize(size_t n) { return n + (n <= 255 ? 2 : n < 65536 ? 3 : 5); }

// Bytes that a string takes as a byte block.
inline size_t StringSize(const std::string& s) { return BlockSize(s.size()); }

// Bytes of a collection of message elements, each a byte block.
template <class M>
size_t CollectionSize(const std::vector<M>& list)
{
    size_t n = 4;
    for (const M& element : list) n += BlockSize(M::EncodedSize(element));
    return n;
}

// Writes a collection of message elements: the int32 count, then each element's encoding as a
// byte block, encoded in place.
template <class M>
void WriteCollection(General::ByteBuffer& buffer, const std::vector<M>& list)
{
    if (list.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        buffer.WriteCollection(list, [](const M&) {}); // raises the count error
    buffer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const M& element : list) {
        buffer.WriteBlockHeader(M::EncodedSize(element));
        M::WriteTo(buffer, element);
    }
}

// Reads a collection of message elements, each decoded from its own byte block.
template <class M>
std::vector<M> ReadCollection(General::ByteBuffer& buffer)
{
    return buffer.ReadCollection([](std::span<const uint8_t> block) {
        General::ByteBuffer element(block);
        return M::ReadFrom(element);
    });
}

// The encoding of a message as a new array, in a buffer sized for it.
template <class M>
std::vector<uint8_t> Encode(const M& message)
{
    const size_t size = M::EncodedSize(message);
    General::ByteBuffer buffer(size < 32 ? 32
                               : size > static_cast<size_t>(std::numeric_limits<int>::max())
                                   ? std::numeric_limits<int>::max()
                                   : static_cast<int>(size));
    M::WriteTo(buffer, message);
    return buffer.TakeBuffer();
}

// A new message decoded from bytes, read in place.
template <class M>
M Decode(std::span<const uint8_t> bytes)
{
    General::ByteBuffer buffer(bytes);
    return M::ReadFrom(buffer);
}

} // namespace Net::Wire
