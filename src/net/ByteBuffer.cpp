// The binary writer and reader of the wire protocol; see ByteBuffer.h.
#include "net/ByteBuffer.h"

#include <limits>

#include "net/Utf8.h"
#include "platform/core/base/Exceptions.h"

namespace General {

// Encodes and decodes wire data as either a writer or a reader, a role the constructor fixes. A
// writer appends at len_ into ms_, which Grow enlarges, while a reader moves pos_ through in_,
// bytes it does not own. Reads and writes check the mode before touching the storage and throw on
// the wrong one. Dispose ends both roles, and TakeBuffer calls it, so taking the bytes must be the
// last step on a writer.
ByteBuffer::ByteBuffer(int capacity) : mode_(Mode::Writer)
{
    // The size of ms_ is room, not content; len_ counts what is written. A negative capacity
    // counts as 0.
    ms_.resize(capacity > 0 ? static_cast<size_t>(capacity) : 0);
}

ByteBuffer::ByteBuffer(std::span<const uint8_t> bytes) : mode_(Mode::Reader), in_(bytes) {}

ByteBuffer& ByteBuffer::WriteString16(std::string_view value)
{
    if (mode_ != Mode::Writer) FailWrite();
    // The count field cannot say more; cutting the text would lose data silently.
    if (value.size() > 65535)
        throw Engine::ArgumentOutOfRangeException("A short string holds at most 65535 UTF-8 bytes, current length is " +
                                                  std::to_string(value.size()));
    WriteUInt16(static_cast<uint16_t>(value.size()));
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!value.empty()) WriteRaw(value.data(), value.size());
    return *this;
}

void ByteBuffer::WriteCount(size_t n)
{
    // ReadCollection reads the count as a signed int32, so a larger one would come back negative
    // and the collection would read as empty.
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw Engine::ArgumentOutOfRangeException("A collection holds at most 2147483647 elements, current count is " +
                                                  std::to_string(n));
    WriteInt32(static_cast<int32_t>(n));
}

std::string ByteBuffer::ReadString() { return DecodeUtf8Lossy(ReadBytesView()); }

std::string ByteBuffer::ReadString16()
{
    const uint16_t count = ReadUInt16();
    // A count beyond the input is cut to what is left: 10 announced with 4 remaining yields 4
    // bytes and leaves the reader at the end.
    const size_t n = std::min<size_t>(count, Remaining());
    const uint8_t* p = in_.data() + pos_;
    pos_ += n;
    return DecodeUtf8Lossy({p, n});
}

std::vector<uint8_t> ByteBuffer::Getbuffer()
{
    if (mode_ == Mode::Writer) return {ms_.begin(), ms_.begin() + static_cast<std::ptrdiff_t>(len_)};
    if (mode_ == Mode::Reader) {
        pos_ = in_.size();
        return {in_.begin(), in_.end()};
    }
    throw Engine::InvalidOperationException("Cannot access a disposed ByteBuffer.");
}

std::vector<uint8_t> ByteBuffer::TakeBuffer()
{
    if (mode_ != Mode::Writer) FailWrite();
    // Cuts off the unused room, so the caller gets exactly the written bytes.
    ms_.resize(len_);
    std::vector<uint8_t> out = std::move(ms_);
    Dispose();
    return out;
}

void ByteBuffer::Reserve(size_t n)
{
    if (mode_ != Mode::Writer) FailWrite();
    if (len_ + n > ms_.size()) Grow(n);
}

void ByteBuffer::Grow(size_t n)
{
    // Doubling keeps the number of reallocations low over many small writes. With 16 bytes of
    // room, 10 written and 40 to come, 32 is too small and 50 is used; the second test also covers
    // a start from 0.
    size_t want = ms_.size() * 2;
    if (want < len_ + n) want = len_ + n;
    ms_.resize(want);
}

void ByteBuffer::Dispose()
{
    mode_ = Mode::Disposed;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(ms_);
    len_ = 0;
    // Input and position are reset together, since Remaining subtracts one from the other and
    // would wrap around if only the input were emptied.
    in_ = {};
    pos_ = 0;
}

void ByteBuffer::FailWrite() const
{
    if (mode_ == Mode::Disposed) throw Engine::InvalidOperationException("Cannot access a disposed ByteBuffer.");
    throw Engine::InvalidOperationException("This ByteBuffer reads bytes; it cannot write.");
}

void ByteBuffer::FailRead() const
{
    if (mode_ == Mode::Disposed) throw Engine::InvalidOperationException("Cannot access a disposed ByteBuffer.");
    throw Engine::InvalidOperationException("This ByteBuffer writes bytes; it cannot read.");
}

void ByteBuffer::FailEndOfStream()
{
    throw Engine::EndOfStreamException("Unable to read beyond the end of the stream.");
}

void ByteBuffer::FailLengthKind()
{
    throw Engine::IOException("The Length of bytes must be less than [" +
                              std::to_string(std::numeric_limits<int32_t>::max()) + "],current length is " +
                              std::to_string(0));
}

void ByteBuffer::FailNegativeLength() { throw Engine::ArgumentOutOfRangeException("Non-negative number required."); }

void ByteBuffer::FailBlockTooLong(size_t n)
{
    throw Engine::ArgumentOutOfRangeException("A byte block holds at most 2147483647 bytes, current length is " +
                                              std::to_string(n));
}

} // namespace General
