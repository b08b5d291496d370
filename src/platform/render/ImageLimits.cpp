// The process-wide image decoding limits.
#include "platform/render/ImageLimits.h"

namespace Engine {

ImageLimits& ImageLimits::Default()
{
    static ImageLimits limits;
    return limits;
}

} // namespace Engine
