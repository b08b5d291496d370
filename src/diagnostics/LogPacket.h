// One log message as a UDP datagram: the message and the stack trace as length-prefixed UTF-8
// strings (the byte count as a 7-bit variable-length integer), then the log type as a
// little-endian int32. No header, checksum or terminator; one message is one datagram.
#pragma once

#include "platform/core/LogType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LogPacket {
    std::string logString;
    std::string stackTrace;
    Engine::LogType type = Engine::LogType::Log;

    LogPacket() = default;
    LogPacket(std::string logString, std::string stackTrace, Engine::LogType type);

    // The datagram's bytes.
    std::vector<std::uint8_t> ToByteArray() const;
    // Decodes a datagram; one that does not decode logs the warning "udp格式不对？" + why and
    // gives the record ("--", "", log). Invalid UTF-8 is repaired with U+FFFD.
    static LogPacket FromByteArray(const std::vector<std::uint8_t>& arr);
    // The same over raw bytes.
    static LogPacket FromByteArray(const std::uint8_t* data, std::size_t size);

    bool operator==(const LogPacket&) const = default;
};
