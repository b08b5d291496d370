// stagehand-bot: load client for the room service; prints one JSON object with the figures.
#include "../common/CommandLine.h"
#include "LoadBot.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const char* const Usage = R"(usage: stagehand-bot --server HOST:PORT --key KEY [options]

Connects many peers to a room service, sends key frames and heartbeats, and prints one JSON
object: connected, rejected, sent, received, rtt_ms_p50, rtt_ms_p99, rtt_ms_max, dropped (peers
that the server disconnected), drop_after_silence_s_min and drop_after_silence_s_max (seconds
from a dropped peer's last heartbeat to its drop). The round trip of a key frame is the time
until its relayed copy comes back to its sender.

options:
  --server HOST:PORT            the room service (default 127.0.0.1:7777)
  --key KEY                     the connection key (or set STAGEHAND_ROOM_KEY)
  --clients N                   number of peers (default 1)
  --seconds T                   how long to send after connecting (default 10)
  --heartbeat-interval S        seconds between heartbeats of a peer (default 1; 0: none)
  --stop-heartbeat-after S      each peer stops its heartbeats S seconds after connecting
                                (default: never)
  --frames-per-second F         key frames per second and peer (default 15; 0: none)
  --help                        this text
)";

} // namespace

int main(int argc, char** argv)
{
    const Stagehand::Apps::CommandLine commandLine("stagehand-bot");
    Stagehand::Bot::BotSettings settings;
    if (const char* fromEnvironment = std::getenv("STAGEHAND_ROOM_KEY"))
        settings.Key = fromEnvironment;
    commandLine.ForEachOption(argc, argv, Usage, [&](const std::string& flag, const std::string& value) {
        if (flag == "--server") {
            auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0)
                commandLine.Fail("--server wants HOST:PORT, not '" + value + "'");
            settings.Host = value.substr(0, colon);
            settings.Port = static_cast<std::uint16_t>(commandLine.Number("--server port", value.substr(colon + 1), 1, 65535));
        } else if (flag == "--key") {
            settings.Key = value;
        } else if (flag == "--clients") {
            settings.Clients = static_cast<int>(commandLine.Number(flag, value, 1, 4095));
        } else if (flag == "--seconds") {
            settings.Seconds = commandLine.Number(flag, value, 0, 86400);
        } else if (flag == "--heartbeat-interval") {
            settings.HeartbeatInterval = commandLine.Number(flag, value, 0, 86400);
        } else if (flag == "--stop-heartbeat-after") {
            settings.StopHeartbeatAfter = commandLine.Number(flag, value, 0, 86400);
        } else if (flag == "--frames-per-second") {
            settings.FramesPerSecond = commandLine.Number(flag, value, 0, 1000);
        } else {
            return false;
        }
        return true;
    });
    if (settings.Key.empty())
        commandLine.Fail("a connection key is needed: --key KEY or STAGEHAND_ROOM_KEY");
    try {
        Stagehand::Bot::LoadBot bot(settings);
        std::cout << bot.Run().ToJson() << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "stagehand-bot: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
