// Fixed-size segmentation and reassembly.
#include "net/NetPacket.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/base/Exceptions.h"

namespace Net {

std::vector<uint8_t> NetPacket::PackageSegment(std::span<const uint8_t> TotalBytes)
{
    const size_t n = TotalBytes.size();
    const size_t count = (n + ByteContentLength - 1) / ByteContentLength;
    if (count >= 256) throw Engine::ArgumentOutOfRangeException("TotalBytes too Large.");
    const size_t segments = count == 0 ? 1 : count;
    std::vector<uint8_t> out(segments * ByteBufferLength, 0);
    for (size_t i = 0; i < segments; ++i) {
        uint8_t* segment = out.data() + i * ByteBufferLength;
        segment[0] = static_cast<uint8_t>(i);
        segment[1] = static_cast<uint8_t>(segments);
        const size_t offset = i * ByteContentLength;
        const size_t take = std::min<size_t>(ByteContentLength, n - offset);
        if (take) std::memcpy(segment + 2, TotalBytes.data() + offset, take);
    }
    return out;
}

void NetPacket::TakeSegment(const uint8_t* segment, const std::function<void(const std::vector<uint8_t>&)>& callBack)
{
    // A first segment starts a new message: whatever an unfinished one left behind (a lost
    // segment, or a sender's never-completing empty form) must not run into this one.
    if (segment[0] == 0) m_PackageData.clear();
    // no message is longer than 255 segments: more without an end belong to none
    if (m_PackageData.size() + ByteContentLength > static_cast<size_t>(MaxPackageLength)) {
        if (m_Logger)
            m_Logger->LogWarning("NetPacket: a message ran past " + std::to_string(MaxSegments) +
                                 " segments without its last one; its bytes are dropped and gathering starts over");
        m_PackageData.clear();
    }
    m_PackageData.insert(m_PackageData.end(), segment + 2, segment + ByteBufferLength);
    if (segment[0] + 1 == segment[1]) {
        std::vector<uint8_t> payload;
        payload.swap(m_PackageData);
        if (callBack) callBack(payload);
    }
}

void NetPacket::UnPackageSegment(std::span<const uint8_t> Source,
                                 const std::function<void(const std::vector<uint8_t>&)>& callBack)
{
    if (m_ResidualData.empty()) {
        TakeSegments(Source, callBack);
        return;
    }
    std::vector<uint8_t> held;
    held.swap(m_ResidualData);
    held.insert(held.end(), Source.begin(), Source.end());
    TakeSegments(held, callBack);
}

void NetPacket::TakeSegments(std::span<const uint8_t> data,
                             const std::function<void(const std::vector<uint8_t>&)>& callBack)
{
    size_t at = 0;
    try {
        while (data.size() - at >= static_cast<size_t>(ByteBufferLength)) {
            const uint8_t* segment = data.data() + at;
            at += ByteBufferLength;
            TakeSegment(segment, callBack);
        }
    } catch (...) {
        // a throwing callback loses none of the bytes behind the segment it was given
        m_ResidualData.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
        throw;
    }
    m_ResidualData.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
}

} // namespace Net
