// Segmentation into 256-byte pieces and reassembly from arbitrary chunks.
#include <gtest/gtest.h>

#include <numeric>

#include "HexBytes.h"
#include "net/NetPacket.h"
#include "platform/core/base/Exceptions.h"

using Net::NetPacket;
using NetTest::ToHex;

namespace {

// Checks how NetPacket cuts a message into 256-byte segments and joins them again on the receiving
// side. A segment holds its index, the total number of segments and 254 payload bytes, padded with
// zeros at the end of a message. PackageSegment produces the segments; UnPackageSegment takes
// chunks of any size, keeps unfinished data in the receiver between calls and hands finished
// payloads to a callback. Many tests therefore feed one receiver several times, and the order of
// those calls matters.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> v(n);
    // Steps of 7 repeat after 256 bytes, not after the 254 of a segment's payload, so swapped or
    // repeated segments change the data. The first bytes are 1, 8, 15.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

// Feeds `bytes` to a fresh receiver in pieces of `piece` bytes; returns the payloads per call.
std::vector<std::vector<std::vector<uint8_t>>> Feed(NetPacket& receiver, const std::vector<uint8_t>& bytes,
                                                    size_t piece)
{
    std::vector<std::vector<std::vector<uint8_t>>> perCall;
    // A piece of zero would keep this loop from ending.
    for (size_t at = 0; at < bytes.size(); at += piece) {
        // An entry is added before the call, so a call that completes nothing still shows up as an
        // empty list at its own position.
        perCall.emplace_back();
        const size_t n = std::min(piece, bytes.size() - at);
        receiver.UnPackageSegment(std::span<const uint8_t>(bytes.data() + at, n),
                                  [&](const std::vector<uint8_t>& payload) { perCall.back().push_back(payload); });
    }
    return perCall;
}

} // namespace

TEST(NetPacket, SegmentLayout)
{
    const struct {
        size_t n;
        size_t segments;
    } cases[] = {{1, 1}, {254, 1}, {255, 2}, {508, 2}, {509, 3}, {64770, 255}};
    // The sizes sit on both sides of each limit: 254 bytes fill one segment, 255 need a second,
    // 508 fill two, and 64770 is 255 * 254, the most that a one-byte total can describe.
    for (const auto& c : cases) {
        auto input = Counting(c.n);
        auto out = NetPacket::PackageSegment(input);
        ASSERT_EQ(out.size(), c.segments * 256) << c.n;
        std::vector<uint8_t> payload;
        for (size_t s = 0; s < c.segments; ++s) {
            EXPECT_EQ(out[s * 256], s) << c.n;
            EXPECT_EQ(out[s * 256 + 1], c.segments) << c.n;
            payload.insert(payload.end(), out.begin() + s * 256 + 2, out.begin() + (s + 1) * 256);
        }
        // the payload is the input followed by zero padding up to a whole segment
        EXPECT_TRUE(std::equal(input.begin(), input.end(), payload.begin())) << c.n;
        EXPECT_TRUE(std::all_of(payload.begin() + c.n, payload.end(), [](uint8_t b) { return b == 0; })) << c.n;
    }
    auto two = NetPacket::PackageSegment(Counting(255));
    // The second segment starts with index 1 and total 2, then carries the one byte that did not
    // fit in the first: 254 * 7 + 1 = 1779, which is f3 as a byte.
    EXPECT_EQ(ToHex({two.begin() + 256, two.begin() + 259}), "01 02 " + ToHex({Counting(255)[254]}));
}

TEST(NetPacket, RefusesMoreThan255Segments)
{
    try {
        // One byte over the limit would need 256 segments, and that total does not fit in its
        // byte.
        NetPacket::PackageSegment(std::vector<uint8_t>(64771));
        ADD_FAILURE() << "accepted 64771 bytes";
    } catch (const Engine::Exception& e) {
        EXPECT_STREQ(e.what(), "TotalBytes too Large.");
    }
}

TEST(NetPacket, EmptyInputIsOneCompletableSegment)
{
    auto out = NetPacket::PackageSegment(std::vector<uint8_t>{});
    ASSERT_EQ(out.size(), 256u);
    EXPECT_EQ(ToHex({out.begin(), out.begin() + 2}), "00 01");
    NetPacket receiver;
    int calls = 0;
    receiver.UnPackageSegment(out, [&](const std::vector<uint8_t>& payload) {
        ++calls;
        // The header has no payload length, so the receiver cannot strip the padding, and an empty
        // message arrives as 254 zeros.
        EXPECT_EQ(payload, std::vector<uint8_t>(254, 0));
    });
    EXPECT_EQ(calls, 1);
}

TEST(NetPacket, ReassemblesWhateverTheChunking)
{
    auto input = Counting(255);
    auto wire = NetPacket::PackageSegment(input);
    auto expected = input;
    expected.resize(508, 0);

    NetPacket whole;
    auto once = Feed(whole, wire, wire.size());
    ASSERT_EQ(once[0].size(), 1u);
    EXPECT_EQ(once[0][0], expected);

    NetPacket pieces;
    auto perCall = Feed(pieces, wire, 100); // 512 bytes: calls end at 100..500, 512
    ASSERT_EQ(perCall.size(), 6u);
    // The first segment is whole after the third call, at 300 bytes, but a payload is delivered
    // only once the message's last segment is complete.
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(perCall[i].empty()) << i;
    ASSERT_EQ(perCall[5].size(), 1u);
    EXPECT_EQ(perCall[5][0], expected);
}

TEST(NetPacket, BackToBackMessagesAndAHalfSegmentLeftOver)
{
    auto a = NetPacket::PackageSegment(Counting(10));
    auto b = NetPacket::PackageSegment(Counting(300));
    std::vector<uint8_t> wire = a;
    wire.insert(wire.end(), b.begin(), b.end());
    wire.insert(wire.end(), a.begin(), a.begin() + 128);
    NetPacket receiver;
    // The wire holds 256 + 512 + 128 = 896 bytes, so a piece of 1000 delivers everything in a
    // single call.
    auto perCall = Feed(receiver, wire, 1000);
    ASSERT_EQ(perCall[0].size(), 2u);
    EXPECT_EQ(perCall[0][0].size(), 254u);
    EXPECT_EQ(perCall[0][1].size(), 508u);
    // the held-back half completes with the next chunk
    int calls = 0;
    receiver.UnPackageSegment(std::span<const uint8_t>(a.data() + 128, 128),
                              [&](const std::vector<uint8_t>&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(NetPacket, ANeverCompletedSegmentDoesNotSpillIntoTheNextMessage)
{
    std::vector<uint8_t> stale(256, 0xEE); // index 0, total 0: never completes by itself
    stale[0] = 0;
    stale[1] = 0;
    auto next = NetPacket::PackageSegment(Counting(3));
    stale.insert(stale.end(), next.begin(), next.end());
    NetPacket receiver;
    auto perCall = Feed(receiver, stale, stale.size());
    ASSERT_EQ(perCall[0].size(), 1u);
    EXPECT_EQ(ToHex({perCall[0][0].begin(), perCall[0][0].begin() + 3}), ToHex(Counting(3)));
    // A size of 508 here would mean that the stale segment had been joined to the new message; a
    // segment with index 0 has to start afresh.
    EXPECT_EQ(perCall[0][0].size(), 254u);

    NetPacket reset;
    auto first = NetPacket::PackageSegment(Counting(300));
    // This segment is the first of two, so no payload is due and the null callback is not called.
    reset.UnPackageSegment(std::span<const uint8_t>(first.data(), 256), nullptr);
    reset.ResetPackageData();
    std::vector<uint8_t> second(first.begin() + 256, first.end());
    int calls = 0;
    reset.UnPackageSegment(second, [&](const std::vector<uint8_t>& payload) {
        ++calls;
        // Index 1 of 2 ends a message even though segment 0 was discarded: the end is recognised
        // from the header, not from the number of segments received. Without the reset the payload
        // would be 508 bytes.
        EXPECT_EQ(payload.size(), 254u); // only the second segment's payload
    });
    EXPECT_EQ(calls, 1);
}

TEST(NetPacket, AThrowingCallbackLosesNoLaterBytes)
{
    auto a = NetPacket::PackageSegment(Counting(5));
    std::vector<uint8_t> wire = a;
    wire.insert(wire.end(), a.begin(), a.end());
    NetPacket receiver;
    EXPECT_THROW(receiver.UnPackageSegment(wire, [](const std::vector<uint8_t>&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    int calls = 0;
    // An empty chunk still works through the bytes already held. The count of one also shows that
    // the message whose callback threw is not delivered again.
    receiver.UnPackageSegment(std::vector<uint8_t>{}, [&](const std::vector<uint8_t>&) { ++calls; });
    EXPECT_EQ(calls, 1); // the second message was held and comes with the next call
}

TEST(NetPacket, AMessageThatNeverEndsIsCutAt255SegmentsWithAWarning)
{
    struct Warnings : ILogger {
        int count = 0;
        void Log(const std::string&) override {}
        void LogWarning(const std::string&) override { ++count; }
        void LogError(const std::string&) override {}
    };
    auto warnings = std::make_shared<Warnings>();
    NetPacket receiver(warnings);
    // 4000 middle segments of a message whose last never comes, then one that ends a message
    std::vector<uint8_t> segment(256, 0xAB);
    // Index 1 of 200 is neither a first nor a last segment, so it neither starts a new message nor
    // ends one, and the repeats just pile up.
    segment[0] = 1;
    segment[1] = 200;
    std::vector<uint8_t> wire;
    for (int i = 0; i < 4000; ++i) wire.insert(wire.end(), segment.begin(), segment.end());
    // With a total of 2, index 1 becomes the last segment and ends the message.
    segment[1] = 2;
    wire.insert(wire.end(), segment.begin(), segment.end());

    std::vector<size_t> sizes;
    receiver.UnPackageSegment(wire, [&](const std::vector<uint8_t>& payload) { sizes.push_back(payload.size()); });
    ASSERT_EQ(sizes.size(), 1u);
    // 4001 segments: fifteen times 255 dropped, the last 176 kept
    EXPECT_EQ(sizes[0], 176u * NetPacket::ByteContentLength);
    EXPECT_EQ(warnings->count, 15);

    // a whole message of the largest size still comes through
    auto largest = NetPacket::PackageSegment(Counting(static_cast<size_t>(NetPacket::MaxPackageLength)));
    sizes.clear();
    receiver.UnPackageSegment(largest, [&](const std::vector<uint8_t>& payload) { sizes.push_back(payload.size()); });
    EXPECT_EQ(sizes, (std::vector<size_t>{static_cast<size_t>(NetPacket::MaxPackageLength)}));
    // The count is unchanged because exactly 255 segments are still within the limit.
    EXPECT_EQ(warnings->count, 15);
}
