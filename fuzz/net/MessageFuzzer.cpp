// Decodes arbitrary bytes as one wire message (FUZZ_MESSAGE, chosen at build time). A decode may
// fail only with the codec's errors; what it accepts must encode and decode back to itself.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/FrameIdxInfo.h"
#include "net/PtErrorCode.h"
#include "net/PtKeyFrameCollection.h"
#include "net/PtKeyFrameCollectionList.h"
#include "net/PtLaunchGameData.h"
#include "net/PtLists.h"
#include "net/PtMessagePackage.h"
#include "net/PtRoom.h"
#include "net/PtRoomList.h"
#include "net/PtRoomPlayer.h"
#include "net/PtSearchHostResult.h"
#include "platform/core/base/Exceptions.h"

using namespace Net;
using namespace Net::Pt;
using Message = FUZZ_MESSAGE;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const auto message = Message::Read(std::span<const uint8_t>(data, size));
        const auto bytes = Message::Write(message);
        const auto again = Message::Write(Message::Read(bytes));
        if (again != bytes) __builtin_trap();
    } catch (const Engine::Exception&) {
        // truncated or malformed input: the codec's error is the expected answer
    }
    return 0;
}
