// Feeds arbitrary datagrams to the log-datagram decoder: it never fails, and whatever it
// decodes encodes and decodes again to the same record.
#include "diagnostics/LogPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LogPacket packet = LogPacket::FromByteArray(data, size);
    if (!(LogPacket::FromByteArray(packet.ToByteArray()) == packet)) __builtin_trap();
    return 0;
}
