// A plain UDP datagram socket over the BSD socket calls.
#include "platform/transport/UdpSocket.h"

#include "platform/core/base/Exceptions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Engine::Transport {

namespace {

// Tries host as a dotted address first and asks the system resolver only when that fails, so a
// name may block on a lookup. On failure out has already been overwritten.
bool ResolveIPv4(const std::string& host, std::uint16_t port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    // Only the address is taken, from the first result; the port was set above. It must be copied
    // before the list is freed.
    out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

} // namespace

UdpSocket::~UdpSocket() { Close(); }

// The source is left at -1, so its destructor does not close the descriptor that moved here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : m_Fd(other.m_Fd) { other.m_Fd = -1; }

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept
{
    // Without this check a self-move would close the socket it is meant to keep.
    if (this != &other) {
        Close();
        m_Fd = other.m_Fd;
        other.m_Fd = -1;
    }
    return *this;
}

void UdpSocket::Open(std::uint16_t port, const std::string& bindHost)
{
    // The old socket goes first, and m_Fd is set only after a successful bind, so an Open that
    // throws leaves the object closed.
    Close();
    sockaddr_in address{};
    if (!ResolveIPv4(bindHost, port, address)) throw IOException("UdpSocket: cannot resolve bind address " + bindHost);
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw IOException(std::string("UdpSocket: socket failed: ") + std::strerror(errno));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Saved because close may overwrite errno before the message is built.
        int error = errno;
        ::close(fd);
        throw IOException("UdpSocket: cannot bind " + bindHost + ":" + std::to_string(port) + ": " +
                          std::strerror(error));
    }
    m_Fd = fd;
}

// Asks the system rather than remembering the argument of Open, so after Open with port 0 it
// returns the port that was picked.
std::uint16_t UdpSocket::BoundPort() const
{
    if (m_Fd < 0) return 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool UdpSocket::SendTo(const std::string& host, std::uint16_t port, const std::uint8_t* data, std::size_t size)
{
    if (m_Fd < 0) return false;
    sockaddr_in target{};
    if (!ResolveIPv4(host, port, target)) return false;
    ssize_t sent = ::sendto(m_Fd, data, size, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    // An error gives -1 and so false, while an empty datagram sends 0 of 0 bytes and counts as
    // sent.
    return sent == static_cast<ssize_t>(size);
}

bool UdpSocket::SendTo(const std::string& host, std::uint16_t port, const std::vector<std::uint8_t>& bytes)
{
    return SendTo(host, port, bytes.data(), bytes.size());
}

bool UdpSocket::SendTo(const std::string& host, std::uint16_t port, const std::string& text)
{
    return SendTo(host, port, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A timeout of 0 only checks for waiting data, and a negative one waits without limit. An empty
// result means closed, timed out or failed alike; a signal can end the wait early.
std::optional<Datagram> UdpSocket::Receive(std::chrono::milliseconds timeout)
{
    if (m_Fd < 0) return std::nullopt;
    pollfd waiting{m_Fd, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
    if (ready <= 0 || (waiting.revents & POLLIN) == 0) return std::nullopt;
    // the largest UDP payload, so that no datagram is cut short
    std::vector<std::uint8_t> buffer(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t got = ::recvfrom(m_Fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return std::nullopt;
    // A datagram without payload has got == 0 and is returned with empty bytes, not as nullopt.
    buffer.resize(static_cast<std::size_t>(got));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return Datagram{std::move(buffer), text, ntohs(from.sin_port)};
}

void UdpSocket::Close()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
        // Marks the socket closed, so a repeated Close, or the destructor after it, does nothing.
        m_Fd = -1;
    }
}

} // namespace Engine::Transport
