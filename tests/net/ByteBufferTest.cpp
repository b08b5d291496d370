// The field codec: exact bytes of every field form, the byte-block length kinds, UTF-8 repair,
// and what bad input and misuse raise.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "HexBytes.h"
#include "net/ByteBuffer.h"
#include "platform/core/base/Exceptions.h"

using General::ByteBuffer;
using NetTest::Hex;
using NetTest::ToHex;

namespace {

// Pins the wire format from both sides: written fields are compared with literal hex bytes, and
// literal bytes are read back to check values, leftover input and errors. A buffer built from a
// size can only write and one built from bytes can only read. Written runs a callback on a fresh
// writer and returns the bytes it produced, which several tests then give to a reader. The bytes
// carry no field types, so reads have to follow the order and forms of the writes.
std::vector<uint8_t> Written(const std::function<void(ByteBuffer&)>& write)
{
    // 32 is starting room, not a limit: blocks of more than 65536 bytes are written through this
    // helper too.
    ByteBuffer buffer(32);
    write(buffer);
    return buffer.Getbuffer();
}

// One row: a name for the failure message, the write to run, and the expected bytes spelled as
// ToHex prints them, in lower case with spaces.
struct WriteCase {
    const char* name;
    std::function<void(ByteBuffer&)> write;
    const char* bytes;
};

} // namespace

TEST(ByteBuffer, FieldFormsHaveTheirExactBytes)
{
    // Numbers go low byte first: 258 is 0x0102 and is written 02 01. The two string forms look
    // alike but differ: WriteString puts a kind byte and then a count, 00 03, while WriteString16
    // has no kind byte and a two-byte count, 03 00.
    const WriteCase cases[] = {
        {"int32 1", [](ByteBuffer& b) { b.WriteInt32(1); }, "01 00 00 00"},
        {"uint16 258", [](ByteBuffer& b) { b.WriteUInt16(258); }, "02 01"},
        {"bool true", [](ByteBuffer& b) { b.WriteBool(true); }, "01"},
        {"bool false", [](ByteBuffer& b) { b.WriteBool(false); }, "00"},
        {"int16 -2", [](ByteBuffer& b) { b.WriteInt16(-2); }, "fe ff"},
        {"uint32 max", [](ByteBuffer& b) { b.WriteUInt32(0xFFFFFFFFu); }, "ff ff ff ff"},
        {"int64 -2", [](ByteBuffer& b) { b.WriteInt64(-2); }, "fe ff ff ff ff ff ff ff"},
        {"uint64", [](ByteBuffer& b) { b.WriteUInt64(0x0102030405060708ull); }, "08 07 06 05 04 03 02 01"},
        {"float 1", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, "00 00 80 3f"},
        {"double -2.5", [](ByteBuffer& b) { b.WriteDouble(-2.5); }, "00 00 00 00 00 00 04 c0"},
        {"string abc", [](ByteBuffer& b) { b.WriteString("abc"); }, "00 03 61 62 63"},
        {"string16 abc", [](ByteBuffer& b) { b.WriteString16("abc"); }, "03 00 61 62 63"},
        {"empty bytes", [](ByteBuffer& b) { b.WriteBytes(std::vector<uint8_t>{}); }, "00 00"},
        {"empty string", [](ByteBuffer& b) { b.WriteString(""); }, "00 00"},
        {"string utf-8", [](ByteBuffer& b) { b.WriteString("\xE2\x82\xAC"); }, "00 03 e2 82 ac"},
        {"chained", [](ByteBuffer& b) { b.WriteByte(7).WriteUInt16(1).WriteBool(true); }, "07 01 00 01"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(Written(c.write)), c.bytes) << c.name;
}

TEST(ByteBuffer, ByteBlockTakesTheSmallestLengthKind)
{
    // The first header byte is the kind: 0 is followed by a one-byte count, 1 by two bytes, 2 by
    // four, low byte first. The sizes sit on both sides of each switch: 255 still fits kind 0 as
    // ff, 256 needs kind 1 as 00 01, and 65536 needs kind 2.
    const struct {
        size_t n;
        const char* header;
    } cases[] = {{255, "00 ff"}, {256, "01 00 01"}, {65535, "01 ff ff"}, {65536, "02 00 00 01 00"}};
    for (const auto& c : cases) {
        std::vector<uint8_t> data(c.n, 0xAB);
        auto bytes = Written([&](ByteBuffer& b) { b.WriteBytes(data); });
        const size_t header = Hex(c.header).size();
        // A wrong size has to end the test before the header is cut off the front.
        ASSERT_EQ(bytes.size(), header + c.n) << c.n;
        EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header)}), c.header) << c.n;
        ByteBuffer reader(bytes);
        EXPECT_EQ(reader.ReadBytes(), data) << c.n;
    }
}

TEST(ByteBuffer, ReadsBackWhatItWrote)
{
    // The unsigned values are too large for the signed type of the same width, such as 65000 for
    // int16 and 4000000000 for int32, so a mix-up of the two would change the number read back.
    auto bytes = Written([](ByteBuffer& b) {
        b.WriteByte(200)
            .WriteBool(true)
            .WriteInt16(-300)
            .WriteUInt16(65000)
            .WriteInt32(-70000)
            .WriteUInt32(4000000000u)
            .WriteInt64(-5000000000LL)
            .WriteUInt64(18000000000000000000ull)
            .WriteFloat(-0.0f)
            .WriteDouble(1e300)
            .WriteString("h\xC3\xA9")
            .WriteString16("xy");
    });
    ByteBuffer r(bytes);
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadInt16(), -300);
    EXPECT_EQ(r.ReadUInt16(), 65000);
    EXPECT_EQ(r.ReadInt32(), -70000);
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadInt64(), -5000000000LL);
    EXPECT_EQ(r.ReadUInt64(), 18000000000000000000ull);
    // -0.0f compares equal to 0.0f, so the sign bit is the one thing that shows the sign survived.
    EXPECT_TRUE(std::signbit(r.ReadFloat()));
    EXPECT_EQ(r.ReadDouble(), 1e300);
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9");
    EXPECT_EQ(r.ReadString16(), "xy");
    // Nothing may be left: with this, each read took as many bytes as its write produced.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteBuffer, AnyNonZeroByteReadsAsTrue)
{
    // WriteBool produces just 00 and 01, but the reader has to cope with other values as well.
    auto bytes = Hex("02 ff 00");
    ByteBuffer r(bytes);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
}

TEST(ByteBuffer, InvalidUtf8BecomesReplacementCharacters)
{
    // R is U+FFFD in UTF-8. A valid start that is cut short gives one R for the whole piece, as e2
    // 82 does. Bytes that can't belong together give one R each: ed may not be followed by a0, so
    // ed a0 80 becomes three.
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        const char* bytes;
        std::string text;
    } cases[] = {
        {"61 80 62", "a" + R + "b"},
        {"c3", R},    // cut after the lead byte
        {"e2 82", R}, // one replacement for the whole cut sequence
        {"e2 82 ac", "\xE2\x82\xAC"},
        {"ed a0 80", R + R + R},        // an encoded surrogate
        {"c0 af", R + R},               // an overlong form
        {"f4 90 80 80", R + R + R + R}, // above U+10FFFF
        {"f0 9f 98 80 41", "\xF0\x9F\x98\x80"
                           "A"},
        {"ff fe", R + R},
    };
    for (const auto& c : cases) {
        auto data = Hex(c.bytes);
        // Strings and byte blocks share the same header, so WriteBytes can pack invalid text that
        // ReadString then has to repair.
        auto block = Written([&](ByteBuffer& b) { b.WriteBytes(data); });
        ByteBuffer r(block);
        EXPECT_EQ(r.ReadString(), c.text) << c.bytes;
    }
}

TEST(ByteBuffer, BadInputRaisesTheCodecErrors)
{
    // Both rows with a bad kind expect this whole text, ending in length 0, whichever kind byte
    // was read.
    const std::string badKind = "The Length of bytes must be less than [2147483647],current length is 0";
    const struct {
        const char* name;
        const char* bytes;
        std::function<void(ByteBuffer&)> read;
        std::string message; // empty: only the kind is checked
        bool endOfStream;
    } cases[] = {
        {"length kind 3", "03 00", [](ByteBuffer& b) { b.ReadBytes(); }, badKind, false},
        {"length kind ff in a string", "ff", [](ByteBuffer& b) { b.ReadString(); }, badKind, false},
        {"int32 short by one", "01 02 03", [](ByteBuffer& b) { b.ReadInt32(); }, "", true},
        {"byte of nothing", "", [](ByteBuffer& b) { b.ReadByte(); }, "", true},
        {"block without its count", "01 05", [](ByteBuffer& b) { b.ReadBytes(); }, "", true},
        {"double short", "00 00 00 00", [](ByteBuffer& b) { b.ReadDouble(); }, "", true},
        {"short string without count", "05", [](ByteBuffer& b) { b.ReadString16(); }, "", true},
    };
    for (const auto& c : cases) {
        auto bytes = Hex(c.bytes);
        ByteBuffer r(bytes);
        // The narrower EndOfStreamException handler comes before the general one, so running out
        // of input is told apart from a rejected value.
        try {
            c.read(r);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Engine::EndOfStreamException&) {
            EXPECT_TRUE(c.endOfStream) << c.name;
        } catch (const Engine::Exception& e) {
            EXPECT_FALSE(c.endOfStream) << c.name << ": " << e.what();
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(ByteBuffer, NegativeBlockLengthIsAnError)
{
    // Kind 2 has a signed four-byte count, and fb ff ff ff is -5. The two-byte count is unsigned:
    // 01 ff ff in the next test claims 65535 bytes and raises nothing.
    auto bytes = Hex("02 fb ff ff ff 01 02");
    ByteBuffer r(bytes);
    EXPECT_THROW(r.ReadBytes(), Engine::ArgumentOutOfRangeException);
}

// Blocks are more lenient than numbers: an int32 short of a byte throws, but a block whose count
// is too large gives what is there without an error. For 00 05 61 62 the count says five and two
// bytes come back. A caller that needs the full length has to check the size itself.
TEST(ByteBuffer, BlockLongerThanTheInputYieldsWhatRemains)
{
    const struct {
        const char* bytes;
        const char* data;
    } cases[] = {
        {"00 05 61 62", "61 62"},
        {"02 ff ff ff 7f 01", "01"}, // a claimed 2^31-1 bytes
        {"01 ff ff", ""},
    };
    for (const auto& c : cases) {
        auto bytes = Hex(c.bytes);
        ByteBuffer r(bytes);
        EXPECT_EQ(ToHex(r.ReadBytes()), c.data) << c.bytes;
        EXPECT_EQ(r.Remaining(), 0u);
    }
    // The form with the two-byte count behaves alike: five bytes are claimed, one is present and
    // is returned.
    auto shortString = Hex("05 00 61");
    ByteBuffer r(shortString);
    EXPECT_EQ(r.ReadString16(), "a");
}

TEST(ByteBuffer, ShortStringRefusesMoreThan65535Bytes)
{
    ByteBuffer w(32);
    // 65535 is the largest two-byte count, ff ff. Five characters of the hex text are two byte
    // pairs and the space between them.
    EXPECT_EQ(ToHex(w.WriteString16(std::string(65535, 'x')).Getbuffer()).substr(0, 5), "ff ff");
    ByteBuffer tooLong(32);
    EXPECT_THROW(tooLong.WriteString16(std::string(65536, 'x')), Engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(tooLong.Getbuffer().empty()); // nothing half-written
}

TEST(ByteBuffer, EachModeRefusesTheOtherModesOperations)
{
    auto bytes = Hex("01 02");
    ByteBuffer reader(bytes);
    EXPECT_THROW(reader.WriteByte(1), Engine::InvalidOperationException);
    EXPECT_THROW(reader.WriteString("a"), Engine::InvalidOperationException);
    ByteBuffer writer(32);
    EXPECT_THROW(writer.ReadByte(), Engine::InvalidOperationException);
    EXPECT_THROW(writer.ReadBytes(), Engine::InvalidOperationException);
    // A disposed writer refuses even its own operations, Getbuffer included, so the bytes have to
    // be fetched before Dispose.
    writer.Dispose();
    EXPECT_THROW(writer.WriteByte(1), Engine::InvalidOperationException);
    EXPECT_THROW(writer.Getbuffer(), Engine::InvalidOperationException);
}

TEST(ByteBuffer, GetbufferOfAReaderIsTheWholeInputAndEndsTheReading)
{
    auto bytes = Hex("0a 0b 0c");
    ByteBuffer r(bytes);
    r.ReadByte();
    // The byte 0a was already read but is returned all the same. The call moves the position to
    // the end, so it belongs after the last read.
    EXPECT_EQ(ToHex(r.Getbuffer()), "0a 0b 0c");
    EXPECT_THROW(r.ReadByte(), Engine::EndOfStreamException);
}

TEST(ByteBuffer, CollectionsOfBothElementForms)
{
    const std::vector<int16_t> numbers = {1, -1};
    const std::vector<std::string> texts = {"a", "bc"};
    // An int32 count comes first, then the elements in one of two forms. A callback that writes
    // for itself leaves them bare: 01 00 and ff ff. A callback that returns bytes gets each
    // element wrapped as a block: 00 01 61 and 00 02 62 63. Nothing in the bytes tells the forms
    // apart, so the reader has to use the matching kind of callback.
    auto bytes = Written([&](ByteBuffer& b) {
        b.WriteCollection(numbers, [&b](int16_t v) { b.WriteInt16(v); });
        b.WriteCollection(texts, [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); });
    });
    EXPECT_EQ(ToHex(bytes), "02 00 00 00 01 00 ff ff 02 00 00 00 00 01 61 00 02 62 63");
    ByteBuffer r(bytes);
    EXPECT_EQ(r.ReadCollection([&r] { return r.ReadInt16(); }), numbers);
    EXPECT_EQ(r.ReadCollection([](std::span<const uint8_t> s) { return std::string(s.begin(), s.end()); }), texts);
}

TEST(ByteBuffer, HostileCollectionCountsFailOrYieldNothing)
{
    // a count of 2^31-1 over three bytes: the read runs out of input instead of allocating
    auto huge = Hex("ff ff ff 7f 01 02 03");
    ByteBuffer r1(huge);
    // The first element already needs four bytes and three are left.
    EXPECT_THROW(r1.ReadCollection([&r1] { return r1.ReadInt32(); }), Engine::EndOfStreamException);
    ByteBuffer r2(huge);
    // Taken as a block, 01 02 03 is kind 1 with count 0x0302, or 770, and no data behind it; a
    // second element would not even find a kind byte.
    EXPECT_THROW(r2.ReadCollection([](std::span<const uint8_t> s) { return s.size(); }), Engine::Exception);
    // zero and negative counts give an empty list and leave the rest unread
    for (const char* count : {"00 00 00 00 09", "ff ff ff ff 09", "00 00 00 80 09"}) {
        auto bytes = Hex(count);
        ByteBuffer r(bytes);
        EXPECT_TRUE(r.ReadCollection([&r] { return r.ReadByte(); }).empty()) << count;
        // Reading 9 next shows that just the four count bytes were used up.
        EXPECT_EQ(r.ReadByte(), 9) << count;
    }
}
