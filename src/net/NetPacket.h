// Cuts a byte array into fixed 256-byte segments (index, total, 254 payload bytes) and joins
// received segments back into whole payloads. A message has at most 255 segments, so what is
// gathered for one never passes 255 x 254 bytes: segments that would run past it (a sender that
// never completes a message) start the gathering over, with a warning.
#pragma once

#include "platform/core/base/ILogger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Net {

class NetPacket {
public:
    static constexpr int32_t ByteBufferLength = 256;                             // size of one segment
    static constexpr int32_t ByteContentLength = 254;                            // payload bytes per segment
    static constexpr int32_t MaxSegments = 255;                                  // segments of the longest message
    static constexpr int32_t MaxPackageLength = MaxSegments * ByteContentLength; // 64770

    // A receiver that writes its warnings to logger (none: they are dropped).
    explicit NetPacket(std::shared_ptr<ILogger> logger = nullptr) : m_Logger(std::move(logger)) {}

    // The segmented form of the array; more than 255 segments (64770 bytes) is refused with
    // "TotalBytes too Large.". An empty array becomes one segment of padding that the receiver
    // completes, so that it cannot spill into the next message.
    static std::vector<uint8_t> PackageSegment(std::span<const uint8_t> TotalBytes);

    // Consumes received bytes and calls callBack once for each message they complete, with its
    // gathered payload (a multiple of 254 bytes, ending with the padding of its last segment).
    void UnPackageSegment(std::span<const uint8_t> Source,
                          const std::function<void(const std::vector<uint8_t>&)>& callBack);

    // Drops the payload gathered so far for the message being reassembled.
    void ResetPackageData() { m_PackageData.clear(); }

private:
    void TakeSegments(std::span<const uint8_t> data, const std::function<void(const std::vector<uint8_t>&)>& callBack);
    void TakeSegment(const uint8_t* segment, const std::function<void(const std::vector<uint8_t>&)>& callBack);

    std::vector<uint8_t> m_ResidualData; // received bytes short of a whole segment
    std::vector<uint8_t> m_PackageData;  // payload gathered for the message being reassembled
    std::shared_ptr<ILogger> m_Logger;
};

} // namespace Net
