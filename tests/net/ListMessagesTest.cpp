// The six list messages: presence bit, exact bytes and round trips.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "HexBytes.h"
#include "net/PtLists.h"
#include "platform/core/base/Exceptions.h"

using namespace Net::Pt;
using NetTest::Hex;
using NetTest::ToHex;

// Checks how the list messages turn into bytes and back. A message starts with a tag byte whose
// lowest bit says whether a list follows; the list is a four-byte count, low byte first, and then
// the elements. SetElements fills the list and sets that bit, and Write goes by the bit, not by
// the size of Elements.
TEST(ListMessages, OnlySetElementsMarksTheListPresent)
{
    PtInt32List viaProperty;
    viaProperty.Elements = {1, 2, 3};
    EXPECT_EQ(ToHex(PtInt32List::Write(viaProperty)), "00");
    auto back = PtInt32List::Read(PtInt32List::Write(viaProperty));
    EXPECT_FALSE(back.HasElements());
    EXPECT_TRUE(back.Elements.empty());
}

TEST(ListMessages, EncodeToTheirExactBytes)
{
    const struct {
        const char* name;
        // Write runs while the table is being built, so rows made from different list types can
        // share one struct.
        std::vector<uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"int16 [1,-1]", PtInt16List::Write(PtInt16List().SetElements({1, -1})), "01 02 00 00 00 01 00 ff ff"},
        {"empty strings", PtStringList::Write(PtStringList().SetElements({})), "01 00 00 00 00"},
        {"strings [a,\"\"]", PtStringList::Write(PtStringList().SetElements({"a", ""})),
         "01 02 00 00 00 00 01 61 00 00"},
        {"float [1.5]", PtFloatList::Write(PtFloatList().SetElements({1.5f})), "01 01 00 00 00 00 00 c0 3f"},
        {"uint16 [65535]", PtUInt16List::Write(PtUInt16List().SetElements({65535})), "01 01 00 00 00 ff ff"},
        {"uint32 [1]", PtUInt32List::Write(PtUInt32List().SetElements({1})), "01 01 00 00 00 01 00 00 00"},
        {"int32 [-1]", PtInt32List::Write(PtInt32List().SetElements({-1})), "01 01 00 00 00 ff ff ff ff"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(c.bytes), c.expected) << c.name;
}

TEST(ListMessages, EmptyListDecodesAsPresentAndEmpty)
{
    auto back = PtStringList::Read(Hex("01 00 00 00 00"));
    EXPECT_TRUE(back.HasElements());
    EXPECT_TRUE(back.Elements.empty());
}

TEST(ListMessages, TagBitsThatNameNoFieldAreCarried)
{
    // fe has its lowest bit clear, so the four bytes after it are not read as a count, and writing
    // gives back the tag alone.
    auto back = PtUInt32List::Read(Hex("fe 05 00 00 00"));
    EXPECT_EQ(back.__tag__, 0xFE);
    EXPECT_FALSE(back.HasElements());
    EXPECT_EQ(ToHex(PtUInt32List::Write(back)), "fe");
    auto withList = PtInt16List::Read(Hex("ff 01 00 00 00 07 00"));
    EXPECT_EQ(ToHex(PtInt16List::Write(withList)), "ff 01 00 00 00 07 00");
}

TEST(ListMessages, RoundTripKeepsEveryValue)
{
    auto floats = PtFloatList().SetElements({0.1f, -0.0f, INFINITY, std::nanf(""), 3.4e38f});
    auto back = PtFloatList::Read(PtFloatList::Write(floats));
    ASSERT_EQ(back.Elements.size(), 5u);
    // Bits are compared because NaN is unequal to itself, while -0.0 equals 0.0 and a lost sign
    // would go unnoticed.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Elements[i]), std::bit_cast<uint32_t>(floats.Elements[i])) << i;
    // The 300-character string needs both length bytes, 01 2c.
    auto strings = PtStringList().SetElements({"", "\xE4\xBD\xA0\xE5\xA5\xBD", std::string(300, 'z')});
    EXPECT_EQ(PtStringList::Read(PtStringList::Write(strings)), strings);
    auto shorts = PtInt16List().SetElements({-32768, 32767, 0});
    EXPECT_EQ(PtInt16List::Read(PtInt16List::Write(shorts)), shorts);
    auto ushorts = PtUInt16List().SetElements({0, 65535});
    EXPECT_EQ(PtUInt16List::Read(PtUInt16List::Write(ushorts)), ushorts);
}

TEST(ListMessages, TruncatedListFailsAndTrailingBytesAreIgnored)
{
    EXPECT_THROW(PtInt32List::Read(Hex("01 02 00 00 00 01 00 00 00")), Engine::EndOfStreamException);
    EXPECT_THROW(PtInt32List::Read(Hex("")), Engine::EndOfStreamException);
    // The count claims 2147483647 strings but only "a" follows. The error must be the end of the
    // stream, so memory must not be reserved from the count first, which could fail with an
    // allocation error instead.
    EXPECT_THROW(PtStringList::Read(Hex("01 ff ff ff 7f 00 01 61")), Engine::EndOfStreamException);
    EXPECT_EQ(PtInt32List::Read(Hex("01 01 00 00 00 05 00 00 00 99 99")).Elements, std::vector<int32_t>{5});
}
