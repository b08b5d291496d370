// stagehand-loglisten: the developer's window on a phone's log. Receives the UDP log datagrams
// that the remote reporter sends and prints each as one line with its log type.
#include "../common/CommandLine.h"

#include "diagnostics/LogPacket.h"
#include "diagnostics/LogRepeatFilter.h"
#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/transport/UdpSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

namespace {

struct Options {
    int port = 8888;
    std::string bindHost = "0.0.0.0";
    long count = 0;     // 0: no limit
    double seconds = 0; // 0: no limit
    bool stack = false;
};

// The options, or the exit code when that is all (help, bad arguments).
std::variant<Options, int> Parse(int argc, char** argv)
{
    CLI::App app("Receives the log datagrams a device sends when its log setting is \"host:port\" and prints\n"
                 "each as one line: \"[Type] message\". Line breaks and other control characters in a message\n"
                 "are shown escaped (\\n, \\t, \\xNN, and \\u0080 to \\u009F for the C1 controls), so every datagram\n"
                 "stays one line and cannot steer the terminal. Datagrams that do not\n"
                 "decode are shown as the decoder's warning and its fallback record, the first few of a burst\n"
                 "only; after those, one line a second counts the rest.",
                 "stagehand-loglisten");
    Options options;
    Stagehand::Apps::AddWholeNumber(app, "--port", options.port,
                                    "UDP port to listen on (default 8888; 0 picks a free one)", 0, 65535);
    app.add_option("--bind", options.bindHost, "local IPv4 address to listen on (default 0.0.0.0, every interface)");
    Stagehand::Apps::AddWholeNumber(app, "--count", options.count, "stop after N datagrams", 1L, 1000000000000L);
    Stagehand::Apps::AddNumber(app, "--seconds", options.seconds, "stop after T seconds", 0.001, 1e9);
    app.add_flag("--stack", options.stack, "append each message's stack trace after \" | \"");
    app.footer("The first line printed names the port. Exit status: 0 done, 1 cannot listen, 2 bad arguments.");
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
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

// Prints the count of every burst of undecodable datagrams held back so far (all of them when
// `all`).
void PrintHeldBack(LogRepeatFilter& filter, bool all)
{
    auto now = LogRepeatFilter::Clock::now();
    for (const auto& summary : all ? filter.TakeAll(now) : filter.TakeDue(now)) {
        std::printf("[Warning] %llu more datagrams that do not decode in the last %.1f s\n",
                    static_cast<unsigned long long>(summary.HeldBack),
                    std::chrono::duration<double>(summary.Over).count());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    auto parsed = Parse(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const Options& options = std::get<Options>(parsed);
    // the decoder's warning for a datagram that does not decode is printed here, through the
    // filter, so that a flood of garbage cannot flood the terminal
    std::string decodeWarning;
    Engine::Debug::AddLogHook([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Warning) decodeWarning = message;
    });

    Engine::Transport::UdpSocket socket;
    try {
        socket.Open(static_cast<std::uint16_t>(options.port), options.bindHost);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stagehand-loglisten: cannot listen on %s:%d: %s\n", options.bindHost.c_str(),
                     options.port, error.what());
        return 1;
    }
    std::printf("Listening for log datagrams on UDP port %u\n", static_cast<unsigned>(socket.BoundPort()));
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    LogRepeatFilter undecodable;
    long received = 0;
    while (options.count == 0 || received < options.count) {
        auto wait = std::chrono::milliseconds(500);
        if (options.seconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::duration<double>(options.seconds) - (Clock::now() - start));
            if (left.count() <= 0) break;
            wait = std::min(wait, left);
        }
        auto datagram = socket.Receive(wait);
        PrintHeldBack(undecodable, false);
        if (!datagram) continue;
        ++received;
        decodeWarning.clear();
        LogPacket packet = LogPacket::FromByteArray(datagram->Data);
        if (!decodeWarning.empty()) {
            if (!undecodable.Admit("undecodable")) continue;
            std::printf("[Warning] %s\n", OneLine(decodeWarning).c_str());
        }
        std::string line = "[" + TypeName(packet.type) + "] " + OneLine(packet.logString);
        if (options.stack && !packet.stackTrace.empty()) line += " | " + OneLine(packet.stackTrace);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    PrintHeldBack(undecodable, true);
    return 0;
}
