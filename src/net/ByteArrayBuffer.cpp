// Length-prefixed stream reassembly.
#include "net/ByteArrayBuffer.h"

#include <cstring>
#include <string>

#include "platform/core/base/Exceptions.h"

// Turns a stream of chunks into whole frames. pushByteArray appends a chunk and split hands out
// the finished payloads; both use readLength, which moves afterLength past the prefix to the
// payload's first byte. At most one length is pending at a time, marked by hasLength. A negative
// length sets broken, and from then on both calls throw until clear() resets the state.
bool ByteArrayBuffer::readLength(size_t position)
{
    if (hasLength || buffer.size() < position || buffer.size() - position < 4) return false;
    const uint8_t* p = buffer.data() + position;
    // The casts keep a high byte of 0x80 or more from shifting into the sign bit of an int. Bytes
    // 5, 1, 0, 0 give 5 + 256 = 261.
    const uint32_t raw = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    afterLength = position + 4;
    length = static_cast<int32_t>(raw);
    if (length < 0) {
        broken = true;
        return false;
    }
    hasLength = true;
    return Unconsumed() >= static_cast<size_t>(length);
}

void ByteArrayBuffer::pushByteArray(std::span<const uint8_t> ba)
{
    if (broken) FailBroken();
    // consumed bytes are released before growing, so a long-lived stream stays as large as
    // what it still holds
    if (afterLength > 0 && afterLength * 2 >= buffer.size()) {
        // At least half the buffer is dropped, so no more bytes move than are freed: with 6 of 10
        // consumed, 4 move to the front.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(afterLength));
        afterLength = 0;
    }
    buffer.insert(buffer.end(), ba.begin(), ba.end());
    // Does nothing while a length is pending. A prefix cut 3 + 1 over two chunks is read on the
    // second push.
    readLength(afterLength);
    if (broken) FailBroken();
}

std::optional<std::vector<std::vector<uint8_t>>> ByteArrayBuffer::split()
{
    if (broken) FailBroken();
    if (!hasLength || Unconsumed() < static_cast<size_t>(length)) return std::nullopt;
    std::vector<std::vector<uint8_t>> frames;
    do {
        const uint8_t* p = buffer.data() + afterLength;
        frames.emplace_back(p, p + length);
        afterLength += static_cast<size_t>(length);
        length = 0;
        hasLength = false;
        // A negative length found here only ends the loop; the next push or split throws.
        readLength(afterLength);
    } while (hasLength && Unconsumed() >= static_cast<size_t>(length));
    // a negative length behind these frames breaks the stream; the frames before it still count
    if (afterLength >= buffer.size()) {
        buffer.clear();
        afterLength = 0;
    }
    return frames;
}

void ByteArrayBuffer::clear()
{
    buffer.clear();
    buffer.shrink_to_fit();
    afterLength = 0;
    length = 0;
    hasLength = false;
    broken = false;
}

void ByteArrayBuffer::FailBroken() const
{
    throw Engine::IOException("The frame length must not be negative, current length is " + std::to_string(length));
}
