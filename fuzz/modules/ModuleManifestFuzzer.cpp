// Feeds arbitrary bytes to the manifest reader, which runs before any module code is mapped:
// it must answer for every image without reading outside it.
#include "platform/modules/ModuleManifest.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    Engine::ReadModuleManifest(image);
    return 0;
}
