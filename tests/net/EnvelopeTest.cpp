// The envelope: its wire form, content rules and parameter packing.
#include <gtest/gtest.h>

#include <functional>

#include "HexBytes.h"
#include "net/PtMessagePackage.h"
#include "net/RequestMessageId.h"
#include "platform/core/base/Exceptions.h"

using Net::PtMessagePackage;
using NetTest::Hex;
using NetTest::ToHex;

// Checks the envelope's bytes by building packages, writing them and reading them back. An
// envelope is a two-byte id, low byte first, then a flag byte and, if content is attached, a block
// whose two length bytes come high byte first. BuildParams packs typed values into that block,
// while Content attaches or reads it. Expected bytes are hex text, so a changed byte order or a
// lost length shows directly in a failure.
TEST(Envelope, WireForm)
{
    const struct {
        const char* name;
        PtMessagePackage package;
        const char* bytes;
    } cases[] = {
        {"no content", PtMessagePackage::Build(5), "05 00 00"},
        {"empty content counts as given", PtMessagePackage::Build(5, std::vector<uint8_t>{}), "05 00 01 00 00"},
        {"none given", PtMessagePackage::Build(5, std::nullopt), "05 00 00"},
        {"request id",
         PtMessagePackage::Build(Net::ServiceImpl::RequestMessageId::RS_HeartBeat, std::vector<uint8_t>{9}),
         "10 00 01 00 01 09"},
        {"large id", PtMessagePackage::Build(0xABCD), "cd ab 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(PtMessagePackage::Write(c.package)), c.bytes) << c.name;
        auto back = PtMessagePackage::Read(Hex(c.bytes));
        EXPECT_EQ(back.MessageId, c.package.MessageId) << c.name;
        EXPECT_EQ(back.HasContent, c.package.HasContent) << c.name;
        // Content() is an optional, so this comparison tells no content from empty content: 05 00
        // 00 reads back as none, 05 00 01 00 00 as a vector of size zero.
        EXPECT_EQ(back.Content(), c.package.Content()) << c.name;
    }
}

TEST(Envelope, BuildParamsPacksByTypeInOrder)
{
    // The int32 takes four bytes, the string two length bytes plus two characters, the bool one: 4
    // + 4 + 1 = 9, written as 00 09 before the content. No type marks are stored, so a reader must
    // know the order and types.
    auto package = PtMessagePackage::BuildParams(6, {int32_t(1), std::string("ab"), true});
    EXPECT_EQ(ToHex(*package.Content()), "01 00 00 00 00 02 61 62 01");
    EXPECT_EQ(ToHex(PtMessagePackage::Write(package)), "06 00 01 00 09 01 00 00 00 00 02 61 62 01");

    auto every = PtMessagePackage::BuildParams(1, {uint32_t(2), 1.0f, int64_t(-1), uint64_t(3), int16_t(-2),
                                                   uint16_t(4), uint8_t(5), "c", std::vector<uint8_t>{6, 7}});
    // Passing the text through Hex and ToHex evens out its spacing, so the bytes can be grouped by
    // parameter.
    EXPECT_EQ(ToHex(*every.Content()),
              ToHex(Hex("02 00 00 00  00 00 80 3f  ff ff ff ff ff ff ff ff  03 00 00 00 00 00 00 00"
                        " fe ff  04 00  05  00 01 63  00 02 06 07")));

    // 64-bit integers of either spelling, and writable C strings, take the same forms
    auto spellings = PtMessagePackage::BuildParams(
        1, {static_cast<long long>(-1), static_cast<unsigned long long>(2), const_cast<char*>("d")});
    EXPECT_EQ(ToHex(*spellings.Content()), "ff ff ff ff ff ff ff ff 02 00 00 00 00 00 00 00 00 01 64");

    auto none = PtMessagePackage::BuildParams(1, {});
    EXPECT_TRUE(none.HasContent);
    EXPECT_EQ(ToHex(PtMessagePackage::Write(none)), "01 00 01 00 00");
}

TEST(Envelope, BuildParamsRefusesOtherTypesAndNamesThem)
{
    const struct {
        std::any parameter;
        const char* typeName;
    } cases[] = {{2.5, "double"}, {'x', "char"}, {static_cast<signed char>(1), "signed char"}};
    for (const auto& c : cases) {
        try {
            PtMessagePackage::BuildParams(1, {int32_t(1), c.parameter});
            ADD_FAILURE() << c.typeName << " accepted";
        } catch (const Engine::ArgumentException& e) {
            // The type is named as C++ source spells it, not in the short form typeid gives under
            // GCC or Clang, such as d for double.
            EXPECT_EQ(std::string(e.what()), std::string("BuildParams Type is not supported. ") + c.typeName);
        }
    }
    // An empty any has no type to name, so it gets an exception of its own.
    EXPECT_THROW(PtMessagePackage::BuildParams(1, {std::any()}), Engine::ArgumentNullException);
}

TEST(Envelope, ContentAssignment)
{
    auto package = PtMessagePackage::Build(3, std::vector<uint8_t>{1, 2});
    package.Content(std::nullopt); // assigning none keeps what is attached
    EXPECT_EQ(ToHex(*package.Content()), "01 02");
    EXPECT_TRUE(package.HasContent);

    auto bare = PtMessagePackage::Build(3);
    // Assigning bytes must also turn HasContent on, or Write would give just 03 00 00.
    bare.Content(std::vector<uint8_t>{4});
    EXPECT_TRUE(bare.HasContent);
    EXPECT_EQ(ToHex(PtMessagePackage::Write(bare)), "03 00 01 00 01 04");

    package.ExtraObj = std::make_shared<int>(1);
    package.Dispose();
    EXPECT_EQ(package.MessageId, 0);
    EXPECT_FALSE(package.HasContent);
    EXPECT_FALSE(package.Content().has_value());
    EXPECT_EQ(package.ExtraObj, nullptr);
    EXPECT_EQ(ToHex(PtMessagePackage::Write(package)), "00 00 00");
}

TEST(Envelope, ReadOfBadBytes)
{
    EXPECT_THROW(PtMessagePackage::Read(Hex("05")), Engine::EndOfStreamException);
    EXPECT_THROW(PtMessagePackage::Read(Hex("05 00 01")), Engine::EndOfStreamException);
    // The length bytes 04 00 mean 1024, which is refused, whereas the length 9 below is cut to the
    // two bytes present.
    EXPECT_THROW(PtMessagePackage::Read(Hex("05 00 01 04 00")), Engine::IOException);
    // any non-zero flag means content; a block longer than the input yields what is there
    auto odd = PtMessagePackage::Read(Hex("05 00 07 00 09 61 62"));
    EXPECT_TRUE(odd.HasContent);
    EXPECT_EQ(ToHex(*odd.Content()), "61 62");
    // bytes after the envelope are ignored
    EXPECT_FALSE(PtMessagePackage::Read(Hex("05 00 00 ff ff")).HasContent);
}
