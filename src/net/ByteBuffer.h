// The little-endian binary writer and reader that every wire message is encoded and decoded
// through: fixed-width numbers, byte blocks, UTF-8 strings, short strings and collections.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace General {

class ByteBuffer {
public:
    // A writer whose storage starts with room for `capacity` bytes and grows on demand.
    explicit ByteBuffer(int capacity);
    // A reader over `bytes`, read in place from the first byte; the bytes must outlive the buffer.
    explicit ByteBuffer(std::span<const uint8_t> bytes);
    // A reader over a temporary array would outlive its bytes.
    explicit ByteBuffer(std::vector<uint8_t>&&) = delete;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Fixed-width writes, little-endian, each returning the buffer so that calls chain.
    ByteBuffer& WriteByte(uint8_t v) { return WriteRaw(&v, 1); }
    // 1 for true, 0 for false.
    ByteBuffer& WriteBool(bool v) { return WriteByte(v ? 1 : 0); }
    ByteBuffer& WriteInt16(int16_t v) { return WriteLittle(v); }
    ByteBuffer& WriteUInt16(uint16_t v) { return WriteLittle(v); }
    ByteBuffer& WriteInt32(int32_t v) { return WriteLittle(v); }
    ByteBuffer& WriteUInt32(uint32_t v) { return WriteLittle(v); }
    ByteBuffer& WriteInt64(int64_t v) { return WriteLittle(v); }
    ByteBuffer& WriteUInt64(uint64_t v) { return WriteLittle(v); }
    ByteBuffer& WriteFloat(float v) { return WriteLittle(std::bit_cast<uint32_t>(v)); }
    ByteBuffer& WriteDouble(double v) { return WriteLittle(std::bit_cast<uint64_t>(v)); }
    // A byte block: length kind 0/1/2, the count as byte/uint16/int32, then the bytes.
    ByteBuffer& WriteBytes(std::span<const uint8_t> value)
    {
        WriteBlockHeader(value.size());
        if (!value.empty()) WriteRaw(value.data(), value.size());
        return *this;
    }
    // The string's UTF-8 bytes as a byte block.
    ByteBuffer& WriteString(std::string_view value)
    {
        return WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
    }
    // A uint16 count of UTF-8 bytes, then the bytes; refuses more than 65535 bytes.
    ByteBuffer& WriteString16(std::string_view value);
    // Only the header of a byte block of n bytes; the caller writes the n bytes next.
    ByteBuffer& WriteBlockHeader(size_t n)
    {
        if (n <= 255) {
            const uint8_t header[2] = {0, static_cast<uint8_t>(n)};
            return WriteRaw(header, 2);
        }
        if (n < 65536) {
            const uint8_t header[3] = {1, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
            return WriteRaw(header, 3);
        }
        if (n > 0x7FFFFFFFu) FailBlockTooLong(n);
        const uint8_t header[5] = {2, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                   static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
        return WriteRaw(header, 5);
    }

    // A collection: an int32 count, then each element. When `f` returns bytes, each element is
    // stored as a byte block of them; when it returns nothing, it wrote the element itself.
    template <class T, class F>
    ByteBuffer& WriteCollection(const std::vector<T>& list, F&& f)
    {
        WriteCount(list.size());
        for (const T& element : list) {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, const T&>>) {
                f(element);
            } else {
                WriteBytes(f(element));
            }
        }
        return *this;
    }

    // Fixed-width reads, little-endian; reading past the end of the input raises an
    // end-of-stream error.
    uint8_t ReadByte() { return *ReadRaw(1); }
    // Any non-zero byte reads as true.
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16() { return ReadLittle<int16_t>(); }
    uint16_t ReadUInt16() { return ReadLittle<uint16_t>(); }
    int32_t ReadInt32() { return ReadLittle<int32_t>(); }
    uint32_t ReadUInt32() { return ReadLittle<uint32_t>(); }
    int64_t ReadInt64() { return ReadLittle<int64_t>(); }
    uint64_t ReadUInt64() { return ReadLittle<uint64_t>(); }
    float ReadFloat() { return std::bit_cast<float>(ReadLittle<uint32_t>()); }
    double ReadDouble() { return std::bit_cast<double>(ReadLittle<uint64_t>()); }
    // A byte block, copied out; a stated length past the end yields the bytes that remain.
    std::vector<uint8_t> ReadBytes()
    {
        auto view = ReadBytesView();
        return {view.begin(), view.end()};
    }
    // A byte block as a view into the input (valid as long as the input is).
    std::span<const uint8_t> ReadBytesView()
    {
        const uint8_t kind = ReadByte();
        int64_t count;
        switch (kind) {
        case 0: count = ReadByte(); break;
        case 1: count = ReadUInt16(); break;
        case 2: count = ReadInt32(); break;
        default: FailLengthKind();
        }
        if (count < 0) FailNegativeLength();
        // a block that claims more than the input holds yields what is there, never a larger buffer
        const size_t n = static_cast<size_t>(count) < Remaining() ? static_cast<size_t>(count) : Remaining();
        const uint8_t* p = in_.data() + pos_;
        pos_ += n;
        return {p, n};
    }
    // A byte block decoded as UTF-8; invalid sequences become U+FFFD.
    std::string ReadString();
    // A short string (uint16 count, then bytes) decoded as UTF-8.
    std::string ReadString16();

    // A collection: an int32 count (nothing when 0 or negative), then that many elements. When
    // `f` takes no argument it reads one element from this buffer; otherwise it is given each
    // element's byte block and decodes it.
    template <class F>
    auto ReadCollection(F&& f)
    {
        if constexpr (std::is_invocable_v<F&>) {
            using T = std::decay_t<std::invoke_result_t<F&>>;
            std::vector<T> out;
            const int32_t count = ReadInt32();
            out.reserve(BoundedReserve(count, 1));
            for (int32_t i = 0; i < count; ++i) out.push_back(f());
            return out;
        } else {
            using T = std::decay_t<std::invoke_result_t<F&, std::span<const uint8_t>>>;
            std::vector<T> out;
            const int32_t count = ReadInt32();
            out.reserve(BoundedReserve(count, 2));
            for (int32_t i = 0; i < count; ++i) out.push_back(f(ReadBytesView()));
            return out;
        }
    }

    // Every byte of the stream, start to end, as a new array; leaves the position at the end.
    std::vector<uint8_t> Getbuffer();
    // The written bytes moved out of a writer, which is disposed by it (saves Getbuffer's copy).
    std::vector<uint8_t> TakeBuffer();
    // Makes room for n more bytes in a writer, so that the writes after it do not reallocate.
    void Reserve(size_t n);
    // Bytes not yet read by a reader.
    size_t Remaining() const { return in_.size() - pos_; }
    // Releases the stream; any later operation is a usage error.
    void Dispose();

private:
    enum class Mode : uint8_t { Writer, Reader, Disposed };

    template <class T>
    ByteBuffer& WriteLittle(T v)
    {
        if constexpr (std::endian::native == std::endian::big) v = Swap(v);
        return WriteRaw(&v, sizeof v);
    }
    template <class T>
    T ReadLittle()
    {
        T v;
        std::memcpy(&v, ReadRaw(sizeof v), sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = Swap(v);
        return v;
    }
    template <class T>
    static T Swap(T v)
    {
        auto u = std::bit_cast<std::make_unsigned_t<T>>(v);
        std::make_unsigned_t<T> r = 0;
        for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<decltype(r)>((r << 8) | ((u >> (8 * i)) & 0xFF));
        return std::bit_cast<T>(r);
    }

    ByteBuffer& WriteRaw(const void* p, size_t n)
    {
        if (mode_ != Mode::Writer) FailWrite();
        if (len_ + n > ms_.size()) Grow(n);
        std::memcpy(ms_.data() + len_, p, n);
        len_ += n;
        return *this;
    }
    const uint8_t* ReadRaw(size_t n)
    {
        if (mode_ != Mode::Reader) FailRead();
        if (in_.size() - pos_ < n) FailEndOfStream();
        const uint8_t* p = in_.data() + pos_;
        pos_ += n;
        return p;
    }
    // Room for `count` elements of at least `minBytes` each, never more than the input holds.
    size_t BoundedReserve(int32_t count, size_t minBytes) const
    {
        if (count <= 0) return 0;
        size_t fit = Remaining() / minBytes;
        return static_cast<size_t>(count) < fit ? static_cast<size_t>(count) : fit;
    }
    void WriteCount(size_t n);
    void Grow(size_t n);
    [[noreturn]] void FailWrite() const;
    [[noreturn]] void FailRead() const;
    [[noreturn]] static void FailEndOfStream();
    [[noreturn]] static void FailLengthKind();
    [[noreturn]] static void FailNegativeLength();
    [[noreturn]] static void FailBlockTooLong(size_t n);

    Mode mode_;
    std::vector<uint8_t> ms_; // writer storage; the first len_ bytes are written
    size_t len_ = 0;
    std::span<const uint8_t> in_; // reader input
    size_t pos_ = 0;
};

} // namespace General
