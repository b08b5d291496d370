// The runtime sprite atlas: a component that gathers loose images (files fetched by URL, or
// textures already in memory), copies them into fixed-cell atlas textures and hands out one
// sprite per image, looked up by name. Images are queued with AddTexture; the routine Packer()
// loads the files, places everything, makes the sprites and raises OnCompleted. An atlas that
// fills up is compressed to ASTC and takes no more images; later ones go to the next atlas.
//
//   auto* packer = object->AttachComponent<DynamicAtlas::AssetPacker>();
//   packer->AddTexture("https://cdn.example/icons/sword.png");   // sprite "sword"
//   packer->AddTexture(avatarTexture, "avatar");
//   packer->OnCompleted.AddListener(Callback<void()>(this, &Shop::ShowIcons));
//   packer->StartRoutine("Packer", packer->Packer());
//   ... once it has completed:
//   std::shared_ptr<Engine::Sprite> sword = packer->GetSprite("sword");
//
// Main thread only. The component owns its atlas textures and sprites and destroys them in
// Dispose() and when it is destroyed; whoever still holds a sprite then holds a destroyed one.
#pragma once

#include "atlas/TextureAsset.h"
#include "atlas/TextureAtlas.h"
#include "atlas/TextureToPack.h"
#include "platform/core/Component.h"
#include "platform/core/base/Event.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DynamicAtlas {

class AssetPacker : public Engine::Component {
    ENGINE_COMPONENT(AssetPacker, "DynamicAtlas.AssetPacker")
public:
    AssetPacker() = default;
    // A copy has the settings; its atlases, queue, sprites and listeners start empty.
    AssetPacker(const AssetPacker& other);

    // Raised when a pack has finished, also when some of its images could not be loaded.
    Engine::Event<> OnCompleted;

    // --- settings, read when an atlas is made
    int TextureWidth = 1024;
    int TextureHeight = 1024;
    // The cell size: the largest image accepted.
    int CellWidth = 128;
    int CellHeight = 128;
    // Texels between neighbouring cells.
    int Padding = 0;
    // Texels per world unit of the sprites made.
    float PixelsPerUnit = 100.0f;
    // The texel format of new atlas textures.
    Engine::TextureFormat Format = Engine::TextureFormat::ARGB32;

    // --- queueing
    // Queues an image file by URL under the name (by default the file name without directory
    // and extension); false, with a warning, when a sprite of that name exists already. Its
    // size is checked once it has been loaded.
    bool AddTexture(const std::string& file, const std::string& name = "");
    // Queues a texture under the name (by default its own); false when it has no name at all,
    // when a sprite of that name exists already, or when it is larger than a cell (each with a
    // log line). Raises ArgumentNullException for no texture.
    bool AddTexture(std::shared_ptr<Engine::Texture> texture, const std::string& name = "");
    // Queues each file under its default name, in order.
    void AddTextures(const std::vector<std::string>& files);
    // Queues each texture under its own name, in order.
    void AddTextures(const std::vector<std::shared_ptr<Engine::Texture>>& textures);

    // --- removal (a freed cell takes the next image; its old texels stay until then)
    // Takes the texture's first queued entry out of the queue, then removes the sprite of that
    // entry's name (or, when it was not queued, the sprite named like the texture).
    void RemoveTexture(const std::shared_ptr<Engine::Texture>& texture);
    // Takes the first queued entry of the name out of the queue and removes the sprite of the name.
    void RemoveTextureById(const std::string& name);
    // Takes the first queued entry of the file out of the queue and removes its sprite; nothing
    // when the file is not queued (a packed image is removed by its name).
    void RemoveTextureByName(const std::string& file);

    // --- packing
    // One pack of what is queued now: loads the files one after another, places every image in
    // the first atlas with room (making atlases as needed), makes the sprites, takes the packed
    // entries out of the queue and raises OnCompleted. A file that cannot be fetched or decoded,
    // or is larger than a cell, is logged and left out. Start it with StartRoutine.
    Engine::Routine Packer();

    // --- what was made
    // The atlas textures, in the order they were made.
    std::vector<std::shared_ptr<Engine::Texture>> GetTextures() const;
    // The sprite of the name, or null.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name) const;
    // Every sprite, by name in ordinal order.
    std::vector<std::shared_ptr<Engine::Sprite>> GetSprites() const;
    // The sprites whose names start with the prefix, by name in ordinal order ("" gives all).
    std::vector<std::shared_ptr<Engine::Sprite>> GetSprites(const std::string& prefix) const;
    // Drops the OnCompleted listeners, destroys every atlas texture and sprite and empties the
    // queue; the next pack starts a new first atlas.
    void Dispose();

protected:
    // Makes the first atlas, so that one empty atlas exists before any pack.
    void OnFirstFrame() override;
    // Disposes of everything made.
    void OnDestroy() override;

private:
    // The images of one pack, in queue order, with the entries they came from.
    struct Gathered {
        std::vector<std::shared_ptr<Engine::Texture>> textures;
        std::vector<std::string> names;
        std::vector<std::shared_ptr<TextureToPack>> entries;
    };

    void RemoveSprite(const std::string& name);
    // The first writable atlas with at least count free cells, else the first writable one with
    // any, else a new one; null when a new atlas has no cell at all.
    TextureAtlas* GetFreeAtlas(std::size_t count);
    // A new atlas of transparent black texels, appended to the list.
    TextureAtlas* CreateNewAtlas();
    bool IsQueued(const TextureToPack* entry) const;
    bool FitsCell(const Engine::Texture& texture) const;
    std::string CellSizeWarning() const;
    // Drops what was taken out of the queue meanwhile, and every repeat of a name.
    void KeepPackable(Gathered& gathered) const;
    // Places the gathered images, last first, atlas by atlas.
    void Place(Gathered& gathered);

    std::vector<std::shared_ptr<TextureAtlas>> _textureAtlas;
    std::vector<std::shared_ptr<TextureToPack>> _items;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> _sprites;
};

} // namespace DynamicAtlas
