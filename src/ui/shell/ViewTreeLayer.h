// The stacked layers of the UI root, bottom first. A layer's canvas draws at its number times
// 1000, so that everything on a higher layer covers everything on a lower one. Beg and Eof mark
// the ends and have no layer.
#pragma once

#include <cstdint>
#include <string>

enum class ViewTreeLayer : std::int32_t {
    Beg = -1,
    MainViewLayer = 0,
    FirstLayer = 1,
    SecondLayer = 2,
    ThirdLayer = 3,
    GuideLayer = 4,
    LoadingLayer = 5,
    TipsLayer = 6,
    Eof = 7,
};

// The layer's name as its object is called ("FirstLayer"); the number as text for a value that
// names no member.
std::string ViewTreeLayerName(ViewTreeLayer layer);
