// The log datagram codec.
#include "diagnostics/LogPacket.h"

#include "platform/core/Debug.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"

namespace {

// Turns a log record into datagram bytes and back. ToByteArray appends both strings through one
// length-prefixing helper and then the type; FromByteArray reads them in the same order with a
// Reader, whose position moves on with each read, so a change to one side's order has to be made
// on the other. Reader throws on short or malformed input, and FromByteArray turns that into a
// placeholder record.
void WriteString(std::vector<std::uint8_t>& out, const std::string& text)
{
    auto length = static_cast<std::uint32_t>(text.size());
    // The low seven bits go out first, and bit 7 marks that another byte follows. 300 is written
    // as 0xAC, 0x02: its low seven bits are 0x2C, and 300 >> 7 is 2.
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte()
    {
        if (at_ >= size_) throw Engine::EndOfStreamException("Unable to read beyond the end of the stream.");
        return data_[at_++];
    }

    // A byte count of at most 5 groups of 7 bits that fits an int32.
    std::size_t Length()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = Byte();
            // The fifth group starts at bit 28, where a 32-bit value has four bits left. A larger
            // byte would lose bits or carry a continuation mark.
            if (shift == 28 && b > 0x0F)
                throw Engine::ArgumentException("Too many bytes in what should have been a 7-bit encoded integer.");
            value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                // A fifth byte of 0x08 to 0x0F passes the check above but sets bit 31, which an
                // int32 length cannot hold.
                if (value > 0x7FFFFFFFu)
                    throw Engine::ArgumentException("Invalid string length " + std::to_string(value) + ".");
                return value;
            }
        }
        throw Engine::ArgumentException("Too many bytes in what should have been a 7-bit encoded integer.");
    }

    std::string String()
    {
        std::size_t length = Length();
        // Compares with the bytes left rather than adding length to at_, which could wrap; at_
        // never exceeds size_, so the subtraction cannot.
        if (length > size_ - at_) throw Engine::EndOfStreamException("Unable to read beyond the end of the stream.");
        std::string_view raw(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return Engine::Utf16ToUtf8(Engine::Utf8ToUtf16(raw)); // bad sequences become U+FFFD
    }

    std::int32_t Int32()
    {
        std::uint32_t value = 0;
        // Each byte is widened to unsigned first, since shifting a high byte by 24 as a signed int
        // could overflow.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

LogPacket::LogPacket(std::string logString, std::string stackTrace, Engine::LogType type)
    : logString(std::move(logString)), stackTrace(std::move(stackTrace)), type(type)
{
}

std::vector<std::uint8_t> LogPacket::ToByteArray() const
{
    std::vector<std::uint8_t> out;
    // 14 covers two length prefixes of at most five bytes each and the four bytes of the type.
    out.reserve(logString.size() + stackTrace.size() + 14);
    WriteString(out, logString);
    WriteString(out, stackTrace);
    auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(type));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

LogPacket LogPacket::FromByteArray(const std::vector<std::uint8_t>& arr)
{
    return FromByteArray(arr.data(), arr.size());
}

LogPacket LogPacket::FromByteArray(const std::uint8_t* data, std::size_t size)
{
    // Fields go into a local packet, so a failure halfway discards what was already decoded. An
    // empty datagram fails at the first length byte.
    try {
        Reader reader(data, size);
        LogPacket packet;
        packet.logString = reader.String();
        packet.stackTrace = reader.String();
        packet.type = static_cast<Engine::LogType>(reader.Int32());
        return packet;
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogWarning(std::string("udp格式不对？") + error.what());
        return LogPacket("--", "", Engine::LogType::Log);
    }
}
