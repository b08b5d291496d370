// Drives the field codec's reads with arbitrary bytes: each step's first byte picks the read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/ByteBuffer.h"
#include "platform/core/base/Exceptions.h"

// Plays the input as a script of reads on one buffer. The steps share its read position, so where
// one read stops decides which byte selects the next. The script ends when the bytes run out or a
// read throws an Engine::Exception; any other exception type escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    General::ByteBuffer buffer(std::span<const uint8_t>(data, size));
    try {
        while (buffer.Remaining() > 0) {
            // A byte of 14 gives 14 % 12 = 2, the ReadUInt32 case; remainder 11 falls to the
            // default.
            switch (buffer.ReadByte() % 12) {
            case 0: buffer.ReadBool(); break;
            case 1: buffer.ReadInt16(); break;
            case 2: buffer.ReadUInt32(); break;
            case 3: buffer.ReadInt64(); break;
            case 4: buffer.ReadFloat(); break;
            case 5: buffer.ReadDouble(); break;
            case 6: buffer.ReadBytes(); break;
            case 7: buffer.ReadString(); break;
            case 8: buffer.ReadString16(); break;
            case 9: buffer.ReadCollection([&buffer] { return buffer.ReadInt32(); }); break;
            case 10: buffer.ReadCollection([&buffer] { return buffer.ReadString(); }); break;
            default: buffer.ReadCollection([](std::span<const uint8_t> block) { return block.size(); }); break;
            }
        }
    } catch (const Engine::Exception&) {
    }
    return 0;
}
