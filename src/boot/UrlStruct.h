// Where a resource comes from: its full location and the kind of place.
#pragma once

#include <cstdint>
#include <string>

struct UrlStruct {
    std::string rsUrl;     // the full location of the resource
    std::int32_t type = 0; // 0 packaged data directory, 1 writable resource root, 2 update server
};
