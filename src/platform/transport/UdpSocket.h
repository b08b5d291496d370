// A plain UDP datagram socket (IPv4): open on a local port, send to host:port, receive with a
// time-out. Used for log datagrams and their listener; the reliable transport lives beside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Transport {

// One received datagram and where it came from.
struct Datagram {
    std::vector<std::uint8_t> Data;
    std::string Host; // dotted IPv4 address of the sender
    std::uint16_t Port = 0;
};

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;

    // Opens the socket bound to bindHost:port (port 0 picks a free one); throws
    // Engine::IOException when the address is bad or the port is taken.
    void Open(std::uint16_t port = 0, const std::string& bindHost = "0.0.0.0");
    // True between a successful Open and Close.
    bool IsOpen() const { return m_Fd >= 0; }
    // The local port the socket is bound to (0 when closed).
    std::uint16_t BoundPort() const;
    // Sends one datagram; false when closed, the host does not resolve or the send fails.
    bool SendTo(const std::string& host, std::uint16_t port, const std::uint8_t* data, std::size_t size);
    // Sends one datagram of the given bytes.
    bool SendTo(const std::string& host, std::uint16_t port, const std::vector<std::uint8_t>& bytes);
    // Sends one datagram of the text's bytes.
    bool SendTo(const std::string& host, std::uint16_t port, const std::string& text);
    // Waits up to timeout for one datagram; nothing on time-out or when closed.
    std::optional<Datagram> Receive(std::chrono::milliseconds timeout);
    // Closes the socket; safe to call twice.
    void Close();

private:
    int m_Fd = -1;
};

} // namespace Engine::Transport
