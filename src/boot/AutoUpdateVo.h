// One entry of a file list: a file below the resource root with its digest, size and version.
#pragma once

#include <cstdint>
#include <string>

struct AutoUpdateVo {
    std::int32_t beginPos = 0; // carried for the game module
    std::int32_t byteSize = 0; // carried for the game module
    std::string file;          // path relative to the resource root, "/" separators
    std::string md5;           // the file's digest as the lists give it
    std::int32_t size = 0;     // bytes
    std::string type;          // carried for the game module
    std::int64_t version = 0;  // resource version the entry belongs to
};
