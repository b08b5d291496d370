// The one text for an image whose header claims more than the limits allow, shared by the PNG
// and JPEG decoders.
#pragma once

#include "platform/render/ImageLimits.h"

#include <string>

namespace Engine {

inline std::string ImageTooLarge(const char* kind, long long width, long long height, const ImageLimits& limits)
{
    return std::string(kind) + " image of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels is refused: the limit is " + std::to_string(limits.maxWidth) + "x" +
           std::to_string(limits.maxHeight) + " pixels and " + std::to_string(limits.maxBytes) + " bytes";
}

} // namespace Engine
