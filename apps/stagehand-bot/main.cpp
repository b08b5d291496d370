// stagehand-bot: load client for the room service; prints one JSON object with the figures.
#include "../common/CommandLine.h"
#include "LoadBot.h"

#include <iostream>
#include <string>

// Turns the command line into bot settings, runs one load bot with them and reports through
// stdout, stderr and the exit code. Options write straight into the settings, except the server
// address and the heartbeat stop time, which wait in locals until parsing has succeeded. Bad
// arguments end the program before a bot exists. A finished run prints its figures even when no
// peer connected, and explanations go to stderr so that stdout holds nothing but the JSON.
int main(int argc, char** argv)
{
    using Stagehand::Apps::AddNumber;
    using Stagehand::Apps::AddWholeNumber;
    Stagehand::Bot::BotSettings settings;
    std::string server = settings.Host + ":" + std::to_string(settings.Port);
    double stopHeartbeatAfter = 0;

    CLI::App app("Connects many peers to a room service, sends key frames and heartbeats, and prints one JSON\n"
                 "object: connected, rejected (refused by the service: a wrong key), timed_out (never came up:\n"
                 "no answer, no room, or not in within --connect-secs), sent, received, rtt_ms_p50, rtt_ms_p99,\n"
                 "rtt_ms_max, dropped (peers that the service disconnected), drop_after_silence_s_min and\n"
                 "drop_after_silence_s_max (seconds from a dropped peer's last heartbeat to its drop). The round\n"
                 "trip of a key frame is the time until its relayed copy comes back to its sender; after the\n"
                 "sending time the bot waits up to 2 s for the copies still on their way. Key frames travel\n"
                 "reliably on channel 0; heartbeats go unsequenced on channel 1, each as --heartbeat-copies\n"
                 "copies spread over its interval, so that a lost copy is made good by the next one and no\n"
                 "resend of anything can hold a heartbeat up.",
                 "stagehand-bot");
    app.add_option("--server", server, "the room service, HOST:PORT")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The last colon divides host from port: "a:b:80" gives host "a:b" and port "80".
                auto colon = text.rfind(':');
                std::string port = colon == std::string::npos ? "" : text.substr(colon + 1);
                std::string problem = Stagehand::Apps::WholeNumber()(port);
                // The order matters: std::stol throws on text that holds no number, so it runs
                // only after the whole-number check has passed. A colon in first place means an
                // empty host.
                if (colon == std::string::npos || colon == 0 || !problem.empty() || std::stol(port) < 1 ||
                    std::stol(port) > 65535)
                    return "wants HOST:PORT with a port from 1 to 65535, not '" + text + "'";
                return "";
            },
            "HOST:PORT"))
        ->capture_default_str();
    app.add_option("--key", settings.Key, "the connection key")->envname("STAGEHAND_ROOM_KEY");
    AddWholeNumber(app, "--clients", settings.Clients, "number of peers", 1, 4095)->capture_default_str();
    AddNumber(app, "--seconds", settings.Seconds, "how long to send after connecting", 0, 86400)->capture_default_str();
    AddNumber(app, "--connect-secs", settings.ConnectSecs, "how long peers may take to come up", 0.1, 3600)
        ->capture_default_str();
    AddNumber(app, "--heartbeat-interval", settings.HeartbeatInterval, "seconds between heartbeats of a peer (0: none)",
              0, 86400)
        ->capture_default_str();
    // With an interval of 1 s and 3 copies, a peer sends one about every 333 ms.
    AddWholeNumber(app, "--heartbeat-copies", settings.HeartbeatCopies,
                   "unsequenced copies of each heartbeat, spread over its interval", 1, 100)
        ->capture_default_str();
    auto* stop = AddNumber(app, "--stop-heartbeat-after", stopHeartbeatAfter,
                           "each peer stops its heartbeats this many seconds after connecting (default: never)", 0,
                           86400);
    AddNumber(app, "--frames-per-second", settings.FramesPerSecond, "key frames per second and peer (0: none)", 0, 1000)
        ->capture_default_str();
    app.footer("exit codes: 0 some peers connected, 1 none did (the figures are printed all the same) or the bot\n"
               "            could not start, 2 bad arguments");
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;
    // An empty key counts as no key, even when the option was given.
    if (settings.Key.empty())
        return Stagehand::Apps::BadArguments(app, "a connection key is needed: --key KEY or STAGEHAND_ROOM_KEY");
    // The validator, or the well-formed default, ensures a colon and a port that fits 16 bits.
    auto colon = server.rfind(':');
    settings.Host = server.substr(0, colon);
    settings.Port = static_cast<std::uint16_t>(std::stoi(server.substr(colon + 1)));
    // The count tells "not given" from a given 0, which is a real setting: the peer then sends no
    // heartbeat at all.
    if (stop->count() > 0) settings.StopHeartbeatAfter = stopHeartbeatAfter;

    try {
        Stagehand::Bot::LoadBot bot(settings);
        auto report = bot.Run();
        std::cout << report.ToJson() << std::endl;
        // One peer that got in is enough for exit code 0, even if it was dropped later.
        if (report.Connected == 0) {
            std::cerr << "stagehand-bot: no peer connected to " << server << " (rejected " << report.Rejected
                      << ", timed out " << report.TimedOut << ")\n";
            return 1;
        }
    } catch (const std::exception& error) {
        // When the run itself throws, for instance because no local port opens, no JSON is
        // printed.
        std::cerr << "stagehand-bot: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
