// Text form of a rectangle.
#include "platform/services/Rect.h"

#include <cstdio>

namespace Engine {

// Prints the four fields with two decimals, so nearly equal rectangles can look alike; snprintf
// cuts text beyond 159 characters.
std::string Rect::ToString() const {
    char text[160];
    std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(X),
                  static_cast<double>(Y), static_cast<double>(Width), static_cast<double>(Height));
    return text;
}

} // namespace Engine
