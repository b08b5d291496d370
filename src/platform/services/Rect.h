// A rectangle in screen pixels: the safe area and the display cut-outs. The origin is the
// bottom-left corner of the screen, y grows upwards (UI anchors are measured the same way).
#pragma once

#include <string>

namespace Engine {

struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    // Right edge (X + Width).
    float XMax() const { return X + Width; }
    // Top edge (Y + Height).
    float YMax() const { return Y + Height; }
    // Text form for logs: "(x:0.00, y:0.00, width:1080.00, height:2400.00)".
    std::string ToString() const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Engine
