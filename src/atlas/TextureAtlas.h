// One atlas of an AssetPacker: its texture and the packer that hands out the texture's cells.
#pragma once

#include "atlas/RectanglePacker.h"
#include "platform/render/Texture.h"

#include <memory>

namespace DynamicAtlas {

class TextureAtlas {
public:
    std::shared_ptr<Engine::Texture> Texture;
    std::shared_ptr<RectanglePacker> Packer;
    bool IsDirty = false; // kept for callers; the packer never sets it
};

} // namespace DynamicAtlas
