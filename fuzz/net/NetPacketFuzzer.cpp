// Feeds arbitrary bytes, in chunks whose size the first byte picks, to segment reassembly; every
// completed payload is a whole number of segment payloads and never more than was received.
// The rest of the input also goes through segmentation, whose reassembly must give it back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/NetPacket.h"
#include "platform/core/base/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t chunk = data[0] + 1u;
    std::span<const uint8_t> input(data + 1, size - 1);

    Net::NetPacket receiver;
    size_t delivered = 0;
    for (size_t at = 0; at < input.size(); at += chunk) {
        receiver.UnPackageSegment(input.subspan(at, std::min(chunk, input.size() - at)),
                                  [&](const std::vector<uint8_t>& payload) {
                                      if (payload.size() % Net::NetPacket::ByteContentLength != 0) __builtin_trap();
                                      delivered += payload.size();
                                  });
    }
    if (delivered > input.size()) __builtin_trap();

    const auto segments = Net::NetPacket::PackageSegment(input);
    Net::NetPacket again;
    int completed = 0;
    again.UnPackageSegment(segments, [&](const std::vector<uint8_t>& payload) {
        ++completed;
        if (payload.size() < input.size() || !std::equal(input.begin(), input.end(), payload.begin())) __builtin_trap();
    });
    if (completed != 1) __builtin_trap();
    return 0;
}
