// The plain datagram socket over loopback: round trip, time-out, a taken port, a closed socket.
#include "platform/transport/UdpSocket.h"

#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace Engine::Transport;
using namespace std::chrono_literals;

TEST(UdpSocket, DatagramsTravelBothWaysWithTheSenderAddress)
{
    UdpSocket receiver;
    // Port 0 lets the system pick a free port, so BoundPort is read afterwards to learn where to
    // send.
    receiver.Open(0, "127.0.0.1");
    UdpSocket sender;
    sender.Open(0, "127.0.0.1");
    ASSERT_NE(receiver.BoundPort(), 0);

    // The 0 and the 255 would expose a payload cut at a zero byte or widened with the wrong sign.
    std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(sender.SendTo("127.0.0.1", receiver.BoundPort(), bytes));
    auto got = receiver.Receive(2000ms);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Data, bytes);
    EXPECT_EQ(got->Host, "127.0.0.1");
    EXPECT_EQ(got->Port, sender.BoundPort());

    // The reply uses the address reported with the datagram, so it arrives only if Host and Port
    // name the sender's real socket.
    ASSERT_TRUE(receiver.SendTo(got->Host, got->Port, std::string("pong")));
    auto back = sender.Receive(2000ms);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::string(back->Data.begin(), back->Data.end()), "pong");
}

TEST(UdpSocket, ReceiveTimesOutAndClosedSocketRefuses)
{
    UdpSocket socket;
    socket.Open(0, "127.0.0.1");
    EXPECT_FALSE(socket.Receive(20ms).has_value());
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.BoundPort(), 0);
    // Once closed, sending returns false and receiving returns empty; neither throws.
    EXPECT_FALSE(socket.SendTo("127.0.0.1", 9, std::string("x")));
    EXPECT_FALSE(socket.Receive(1ms).has_value());
}

TEST(UdpSocket, TakenPortAndBadAddressAreErrors)
{
    UdpSocket first;
    first.Open(0, "127.0.0.1");
    UdpSocket second;
    // The port is taken only while first stays open, so first must outlive this call.
    EXPECT_THROW(second.Open(first.BoundPort(), "127.0.0.1"), Engine::IOException);
    EXPECT_THROW(second.Open(0, "no-such-host.invalid"), Engine::IOException);
    // Open throws for an unresolvable host, whereas SendTo returns false.
    EXPECT_FALSE(first.SendTo("no-such-host.invalid", 9, std::string("x")));
}
