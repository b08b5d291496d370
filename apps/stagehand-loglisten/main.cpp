// stagehand-loglisten: the developer's window on a phone's log. Receives the UDP log datagrams
// that the remote reporter sends and prints each as one line with its log type.
#include "diagnostics/LogPacket.h"
#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/transport/UdpSocket.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

const char* const kUsage =
    "usage: stagehand-loglisten [--port P] [--bind HOST] [--count N] [--seconds T] [--stack]\n"
    "\n"
    "Receives the log datagrams a device sends when its log setting is \"host:port\" and prints\n"
    "each as one line: \"[Type] message\". Line breaks and other control characters in a message\n"
    "are shown escaped (\\n, \\t, \\xNN, and \\u0080 to \\u009F for the C1 controls), so every\n"
    "datagram stays one line and cannot steer the terminal.\n"
    "\n"
    "  --port P      UDP port to listen on (default 8888; 0 picks a free one)\n"
    "  --bind HOST   local IPv4 address to listen on (default 0.0.0.0, every interface)\n"
    "  --count N     stop after N datagrams\n"
    "  --seconds T   stop after T seconds\n"
    "  --stack       append each message's stack trace after \" | \"\n"
    "  --help        show this text\n"
    "\n"
    "The first line printed names the port. Exit status: 0 done, 1 cannot listen, 2 bad arguments.\n";

struct Options {
    int port = 8888;
    std::string bindHost = "0.0.0.0";
    std::optional<long> count;
    std::optional<double> seconds;
    bool stack = false;
};

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

[[noreturn]] void BadArguments(const std::string& why)
{
    std::fprintf(stderr, "stagehand-loglisten: %s\n(see --help)\n", why.c_str());
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) BadArguments(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--port") {
            auto port = ParseNumber<int>(value());
            if (!port || *port < 0 || *port > 65535) BadArguments("--port takes a number from 0 to 65535");
            options.port = *port;
        } else if (arg == "--bind") {
            options.bindHost = value();
        } else if (arg == "--count") {
            auto count = ParseNumber<long>(value());
            if (!count || *count < 1) BadArguments("--count takes a whole number of at least 1");
            options.count = *count;
        } else if (arg == "--seconds") {
            auto seconds = ParseNumber<double>(value());
            if (!seconds || !(*seconds > 0) || *seconds > 1e9) BadArguments("--seconds takes a positive number");
            options.seconds = *seconds;
        } else if (arg == "--stack") {
            options.stack = true;
        } else {
            BadArguments("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    return options;
}

// The text with control characters and backslashes escaped, so that it stays on one line and
// cannot steer the terminal: the C0 controls and DEL as \xNN (or \n, \r, \t), and the C1 controls
// U+0080 to U+009F as \uNNNN, since a terminal takes U+009B as the start of a command just as it
// takes ESC [. The text is UTF-8 (the packet reader replaces bad sequences), so a C1 control is
// the byte pair C2 80 to C2 9F.
std::string OneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    char escaped[8];
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
                std::snprintf(escaped, sizeof escaped, "\\u%04X", next);
                out += escaped;
                ++at;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string TypeName(Engine::LogType type)
{
    int value = static_cast<int>(type);
    if (value < 0 || value > 4) return "Type" + std::to_string(value);
    return Engine::LogTypeName(type);
}

} // namespace

int main(int argc, char** argv)
{
    Options options = Parse(argc, argv);
    // a datagram that does not decode is shown as the warning the codec logs
    Engine::Debug::SetConsoleOutput(true);

    Engine::Transport::UdpSocket socket;
    try {
        socket.Open(static_cast<std::uint16_t>(options.port), options.bindHost);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stagehand-loglisten: cannot listen on %s:%d: %s\n", options.bindHost.c_str(), options.port, error.what());
        return 1;
    }
    std::printf("Listening for log datagrams on UDP port %u\n", static_cast<unsigned>(socket.BoundPort()));
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long received = 0;
    while (!options.count || received < *options.count) {
        auto wait = std::chrono::milliseconds(500);
        if (options.seconds) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::duration<double>(*options.seconds) - (Clock::now() - start));
            if (left.count() <= 0) break;
            wait = std::min(wait, left);
        }
        auto datagram = socket.Receive(wait);
        if (!datagram) continue;
        ++received;
        LogPacket packet = LogPacket::FromByteArray(datagram->Data);
        std::string line = "[" + TypeName(packet.type) + "] " + OneLine(packet.logString);
        if (options.stack && !packet.stackTrace.empty()) line += " | " + OneLine(packet.stackTrace);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
