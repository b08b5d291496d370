// The game module of the module-path benchmark: a manifest of this framework build and, as
// read-only data that nothing runs, a payload of compiled code, so that the module is as large
// as a big game's (about 50 MB) and compresses like one.
#include "platform/modules/ModuleManifest.h"

STAGEHAND_GAME_MODULE("BenchModule");

__asm__(".section .rodata.bench_payload,\"a\"\n"
        ".incbin \"" STAGEHAND_BENCH_PAYLOAD "\"\n"
        ".previous\n");
