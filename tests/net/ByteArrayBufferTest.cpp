// Length-prefixed frames cut out of a stream that arrives in arbitrary chunks.
#include <gtest/gtest.h>

#include "HexBytes.h"
#include "net/ByteArrayBuffer.h"
#include "platform/core/base/Exceptions.h"

using NetTest::Hex;
using NetTest::ToHex;

namespace {

// Pushes each chunk and splits after it; returns one line per split: the frames in hex joined
// by "|", or "none".
std::vector<std::string> PushAndSplit(ByteArrayBuffer& buffer, const std::vector<const char*>& chunks)
{
    // A split without a complete frame becomes "none", while a complete frame of length zero
    // becomes an empty string. The two must stay distinct: pushing 00 00 00 00 gives "" and not
    // "none".
    std::vector<std::string> lines;
    for (const char* chunk : chunks) {
        buffer.pushByteArray(Hex(chunk));
        auto frames = buffer.split();
        if (!frames) {
            lines.push_back("none");
            continue;
        }
        std::string line;
        for (size_t i = 0; i < frames->size(); ++i) {
            // The separator goes before every frame but the first, so empty frames stay visible:
            // empty, 09, empty gives "|09|".
            if (i) line += '|';
            line += ToHex((*frames)[i]);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// A prefix is four bytes, low byte first, and counts the payload alone. In "prefix split across
// chunks" the first chunk yields aa and leaves 02 00 behind; the second completes the prefix to 2
// and brings bb cc.
TEST(ByteArrayBuffer, FramesComeOutWhenTheirLastByteHasArrived)
{
    const struct {
        const char* name;
        std::vector<const char*> chunks;
        std::vector<std::string> splits;
    } cases[] = {
        {"two frames in one chunk", {"03 00 00 00 61 62 63 02 00 00 00 64 65"}, {"61 62 63|64 65"}},
        {"prefix, then payload", {"02 00 00 00", "0a 0b"}, {"none", "0a 0b"}},
        {"payload split", {"03 00 00 00 01", "02", "03 04 00"}, {"none", "none", "01 02 03"}},
        {"prefix split across chunks", {"01 00 00 00 aa 02 00", "00 00 bb cc"}, {"aa", "bb cc"}},
        {"prefix split one byte at a time", {"01", "00", "00", "00", "7f"}, {"none", "none", "none", "none", "7f"}},
        {"zero-length frames between others", {"00 00 00 00 01 00 00 00 09 00 00 00 00"}, {"|09|"}},
        {"zero-length frame read by a push", {"00 00 00 00", "01 00 00 00 05"}, {"", "05"}},
        {"frame followed by part of the next", {"01 00 00 00 01 03 00 00 00 02", "03 04"}, {"01", "02 03 04"}},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each row, since unfinished bytes carry over from one push to the
        // next.
        ByteArrayBuffer buffer;
        EXPECT_EQ(PushAndSplit(buffer, c.chunks), c.splits) << c.name;
    }
}

TEST(ByteArrayBuffer, SplitTwiceGivesTheFramesOnce)
{
    ByteArrayBuffer buffer;
    buffer.pushByteArray(Hex("01 00 00 00 41"));
    ASSERT_TRUE(buffer.split().has_value());
    // The first split took the frames away; with none left the result has no value, rather than
    // holding an empty list.
    EXPECT_FALSE(buffer.split().has_value());
}

TEST(ByteArrayBuffer, NegativeLengthBreaksTheStreamUntilCleared)
{
    ByteArrayBuffer buffer;
    // the frame before the bad prefix is still delivered
    buffer.pushByteArray(Hex("01 00 00 00 41 ff ff ff ff 01 02"));
    auto frames = buffer.split();
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(ToHex((*frames)[0]), "41");
    // The prefix ff ff ff ff is -1. The first split still handed out the good frame, so the error
    // surfaces at this second call, and further pushes are refused too.
    EXPECT_THROW(buffer.split(), Engine::IOException);
    EXPECT_THROW(buffer.pushByteArray(Hex("00")), Engine::IOException);
    buffer.clear();
    // Getting 42 alone shows that clear dropped the error along with the leftover bytes 01 02.
    EXPECT_EQ(PushAndSplit(buffer, {"01 00 00 00 42"}), std::vector<std::string>{"42"});

    ByteArrayBuffer first;
    try {
        // With no good frame ahead of it, the bad prefix is reported by the push itself; fe ff ff
        // ff is -2 in two's complement.
        first.pushByteArray(Hex("fe ff ff ff"));
        ADD_FAILURE() << "negative prefix accepted";
    } catch (const Engine::IOException& e) {
        EXPECT_STREQ(e.what(), "The frame length must not be negative, current length is -2");
    }
}

TEST(ByteArrayBuffer, ClaimedLengthDoesNotAllocateAhead)
{
    // a 2^31-1 prefix only waits; nothing near that size is held
    ByteArrayBuffer buffer;
    buffer.pushByteArray(Hex("ff ff ff 7f 01 02"));
    EXPECT_FALSE(buffer.split().has_value());
    buffer.clear();
    // Had clear kept the awaited length, these five bytes would count as payload of the huge frame
    // and the result would be "none".
    EXPECT_EQ(PushAndSplit(buffer, {"01 00 00 00 07"}), std::vector<std::string>{"07"});
}
