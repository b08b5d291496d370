// One image placed by the current pack: its rectangle in the atlas texture, in texels from the
// texture's origin, and its name.
#pragma once

#include <string>

namespace DynamicAtlas {

class TextureAsset {
public:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string name;
};

} // namespace DynamicAtlas
