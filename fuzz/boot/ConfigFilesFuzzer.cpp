// Feeds arbitrary text to the readers of the files the boot fetches or finds packaged: the
// version file, the base configuration and the packaged file list. None of them may fail on
// text from outside.
#include "boot/FileVersionManager.h"
#include "boot/GameConfigParams.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    GameConfigParams::dispose();
    GameConfigParams::parserVersion(text);
    GameConfigParams::readFromText(text);
    GameConfigParams::getString();
    FileVersionManager::Instance().analyzeInlayFileList(text, 1);
    FileVersionManager::allFilesInlayDic.clear();
    return 0;
}
