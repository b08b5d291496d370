// The names of the layers.
#include "ui/shell/ViewTreeLayer.h"

// Maps a layer value to text with one switch that covers the two end markers as well, and keeps no
// state between calls.
std::string ViewTreeLayerName(ViewTreeLayer layer)
{
    switch (layer) {
    case ViewTreeLayer::Beg: return "Beg";
    case ViewTreeLayer::MainViewLayer: return "MainViewLayer";
    case ViewTreeLayer::FirstLayer: return "FirstLayer";
    case ViewTreeLayer::SecondLayer: return "SecondLayer";
    case ViewTreeLayer::ThirdLayer: return "ThirdLayer";
    case ViewTreeLayer::GuideLayer: return "GuideLayer";
    case ViewTreeLayer::LoadingLayer: return "LoadingLayer";
    case ViewTreeLayer::TipsLayer: return "TipsLayer";
    case ViewTreeLayer::Eof: return "Eof";
    }
    // Reached only by a number cast to the enum from outside -1 to 7: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(layer));
}
