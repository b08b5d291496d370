// The log datagram codec: the byte layout, round trips, and the fallback record for datagrams
// that do not decode.
#include "DiagnosticsFixture.h"

#include "diagnostics/LogPacket.h"

using namespace DiagnosticsTest;

TEST(LogPacket, LayoutIsTwoLengthPrefixedStringsAndALittleEndianType)
{
    std::vector<std::uint8_t> expected{2, 'h', 'i', 0, 4, 0, 0, 0};
    EXPECT_EQ(LogPacket("hi", "", Engine::LogType::Exception).ToByteArray(), expected);

    // a length of 200 takes two bytes: 200 = 0x48 | 1 << 7
    auto bytes = LogPacket(std::string(200, 'a'), "s", Engine::LogType::Error).ToByteArray();
    ASSERT_EQ(bytes.size(), 2u + 200u + 2u + 4u);
    EXPECT_EQ(bytes[0], 0xC8);
    EXPECT_EQ(bytes[1], 0x01);
}

TEST(LogPacket, RoundTrips)
{
    for (const LogPacket& packet :
         {LogPacket("", "", Engine::LogType::Log), LogPacket("下载失败", "at A\nat B\n", Engine::LogType::Warning),
          LogPacket(std::string(70000, 'x'), std::string(300, 'y'), Engine::LogType::Assert)})
        EXPECT_EQ(LogPacket::FromByteArray(packet.ToByteArray()), packet);
}

TEST(LogPacket, ABadDatagramGivesTheFallbackRecord)
{
    const std::vector<std::vector<std::uint8_t>> bad{
        {},                                   // nothing at all
        {5, 'a', 'b'},                        // the message is cut short
        {1, 'a', 0, 3, 0},                    // the type is cut short
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, // a length of more than five bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},       // a length beyond int32
        {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'},  // a huge length with almost nothing behind it
    };
    for (const auto& datagram : bad) {
        LogRecorder log;
        EXPECT_EQ(LogPacket::FromByteArray(datagram), LogPacket("--", "", Engine::LogType::Log));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].type, Engine::LogType::Warning);
        EXPECT_EQ(log.lines[0].message.rfind("udp格式不对？", 0), 0u) << log.lines[0].message;
    }
}

TEST(LogPacket, InvalidUtf8IsRepaired)
{
    std::vector<std::uint8_t> datagram{2, 0xC3, 0x28, 0, 3, 0, 0, 0};
    EXPECT_EQ(LogPacket::FromByteArray(datagram).logString, "\xEF\xBF\xBD(");
}
