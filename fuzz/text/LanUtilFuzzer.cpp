// Feeds arbitrary text to the language-file reader and looks up a key and its display length.
#include "text/LanUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string content(reinterpret_cast<const char*>(data), size);
    LanUtil::clearData();
    LanUtil::setData(content);
    std::string key = content.substr(0, content.find('='));
    LanUtil::getStrLen(LanUtil::getValue(key));
    return 0;
}
