// One image queued for the next pack: a file fetched by URL, or a texture already in memory,
// under the name its sprite will have.
#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <optional>
#include <string>

namespace DynamicAtlas {

class TextureToPack {
public:
    // A file to fetch by URL; its texture is set once it has been loaded.
    TextureToPack(std::string file, std::string id) : name(std::move(id)), file(std::move(file)) {}
    // A texture in memory.
    TextureToPack(std::shared_ptr<Engine::Texture> texture, std::string id)
        : name(std::move(id)), texture(std::move(texture))
    {
    }

    std::string name;
    std::optional<std::string> file; // none for an in-memory texture
    std::shared_ptr<Engine::Texture> texture;
};

} // namespace DynamicAtlas
