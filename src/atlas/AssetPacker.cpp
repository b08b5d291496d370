// The atlas builder's queue, its atlases, sprite lookup and release. The pack itself is in
// AssetPackerPack.cpp.
#include "atlas/AssetPacker.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/base/Exceptions.h"

#include <algorithm>

namespace DynamicAtlas {

using Engine::Debug;
using Engine::Sprite;
using Engine::Texture;

// Keeps the three containers that a pack works on: images wait in _items, and a pack turns them
// into cells of _textureAtlas and entries of _sprites. The name ties them together, as it keys
// both the sprite and its rectangle in an atlas's packer, so removal has to clear both. Queueing
// compares names only with finished sprites; repeats inside the queue are settled at pack time.
// Removal and disposal may happen while a pack waits for a download, which is why the pack asks
// IsQueued again before it uses an entry.
ENGINE_REGISTER_COMPONENT("DynamicAtlas", AssetPacker);

namespace {

// The last part of a path or URL without its extension: "http://cdn/icons/sword.png" gives "sword".
std::string FileNameWithoutExtension(const std::string& file)
{
    const std::size_t slash = file.find_last_of("/\\");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // Searched after the directory is cut off, so a dot in a folder does not count: "v1.2/sword"
    // gives "sword", and "icons/sword.v2.png" gives "sword.v2".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

} // namespace

// The atlases and sprites are left out because Dispose destroys what those lists hold: a copy
// sharing them would destroy the original's textures.
AssetPacker::AssetPacker(const AssetPacker& other)
    : Component(other), TextureWidth(other.TextureWidth), TextureHeight(other.TextureHeight),
      CellWidth(other.CellWidth), CellHeight(other.CellHeight), Padding(other.Padding),
      PixelsPerUnit(other.PixelsPerUnit), Format(other.Format)
{
}

void AssetPacker::OnFirstFrame()
{
    // a pack started before the first frame has made the first atlas already
    if (_textureAtlas.empty()) CreateNewAtlas();
}

void AssetPacker::OnDestroy() { Dispose(); }

bool AssetPacker::FitsCell(const Texture& texture) const
{
    // Both limits are inclusive and the image is not rotated: with the default cell, 128x128 fits
    // and 129x1 does not.
    return texture.Width() <= CellWidth && texture.Height() <= CellHeight;
}

std::string AssetPacker::CellSizeWarning() const
{
    return "图片大小超过设置的CellSize:" + std::to_string(CellWidth) + "x" + std::to_string(CellHeight);
}

bool AssetPacker::AddTexture(const std::string& file, const std::string& name)
{
    const std::string id = name.empty() ? FileNameWithoutExtension(file) : name;
    // A name that is merely queued passes; KeepPackable later keeps the first image of that name.
    if (_sprites.contains(id)) {
        Debug::LogWarning("已经存在sprite:" + file);
        return false;
    }
    _items.push_back(std::make_shared<TextureToPack>(file, id));
    return true;
}

bool AssetPacker::AddTexture(std::shared_ptr<Texture> texture, const std::string& name)
{
    if (!texture) throw Engine::ArgumentNullException("AssetPacker.AddTexture: no texture");
    const std::string id = name.empty() ? texture->Name() : name;
    if (id.empty()) {
        Debug::LogError("需要设置唯一name");
        return false;
    }
    if (_sprites.contains(id)) {
        Debug::LogWarning("已经存在sprite:" + id);
        return false;
    }
    if (!FitsCell(*texture)) {
        Debug::LogWarning(CellSizeWarning());
        return false;
    }
    _items.push_back(std::make_shared<TextureToPack>(std::move(texture), id));
    return true;
}

void AssetPacker::AddTextures(const std::vector<std::string>& files)
{
    for (const std::string& file : files) AddTexture(file);
}

void AssetPacker::AddTextures(const std::vector<std::shared_ptr<Texture>>& textures)
{
    // A null texture makes AddTexture throw, so the textures before it stay queued and those after
    // it are not reached.
    for (const auto& texture : textures) AddTexture(texture, texture ? texture->Name() : std::string());
}

void AssetPacker::RemoveSprite(const std::string& name)
{
    auto found = _sprites.find(name);
    if (found == _sprites.end()) return;
    // Sprite names are unique, so the search stops at the first packer that gives up a rectangle.
    for (const auto& atlas : _textureAtlas)
        if (atlas->Packer->RemoveRectangle(name)) break;
    Engine::Destroy(found->second.get());
    _sprites.erase(found);
}

void AssetPacker::RemoveTexture(const std::shared_ptr<Texture>& texture)
{
    if (!texture) return;
    std::string name = texture->Name();
    // Matches by identity. A file entry can match too, once a pack has loaded it and stored its
    // texture there.
    auto queued = std::find_if(_items.begin(), _items.end(),
                               [&](const auto& entry) { return entry->texture == texture; });
    if (queued != _items.end()) {
        // The queued name may differ from the texture's own: a texture named "tex1" queued as
        // "avatar" takes the sprite "avatar" with it.
        name = (*queued)->name;
        _items.erase(queued);
    }
    if (!name.empty()) RemoveSprite(name);
}

void AssetPacker::RemoveTextureById(const std::string& name)
{
    auto queued = std::find_if(_items.begin(), _items.end(), [&](const auto& entry) { return entry->name == name; });
    if (queued != _items.end()) _items.erase(queued);
    if (!name.empty()) RemoveSprite(name);
}

void AssetPacker::RemoveTextureByName(const std::string& file)
{
    // Entries queued from memory have no file and so do not match.
    auto queued = std::find_if(_items.begin(), _items.end(), [&](const auto& entry) { return entry->file == file; });
    if (queued == _items.end()) return;
    // Copied before the erase, which may release the entry that holds the string.
    const std::string name = (*queued)->name;
    _items.erase(queued);
    RemoveSprite(name);
}

TextureAtlas* AssetPacker::CreateNewAtlas()
{
    // The number is the count of atlases so far, so the default settings name the first one
    // "assetpacker_atlas_128_0", and numbering restarts after Dispose.
    auto texture = Texture::Create(TextureWidth, TextureHeight, Format, false,
                                   "assetpacker_atlas_" + std::to_string(CellWidth) + "_" +
                                       std::to_string(_textureAtlas.size()));
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    texture->Fill(Engine::Color32(0, 0, 0, 0));
    auto atlas = std::make_shared<TextureAtlas>();
    atlas->Packer = std::make_shared<RectanglePacker>(texture->Width(), texture->Height(), CellWidth, CellHeight,
                                                      Padding);
    atlas->Texture = std::move(texture);
    _textureAtlas.push_back(atlas);
    // The pointer stays valid when the list grows, since the list holds shared pointers and not
    // the atlases themselves.
    return atlas.get();
}

TextureAtlas* AssetPacker::GetFreeAtlas(std::size_t count)
{
    // a compressed atlas is read-only: a cell freed in it stays empty
    auto writable = [](const TextureAtlas& atlas) {
        return !atlas.Texture->IsDestroyed() && !atlas.Texture->IsReadOnly();
    };
    // Prefers an atlas that takes the whole remainder, to keep a batch in one texture. For 10
    // images and atlases with 4 and 12 free cells, the second is chosen; with 4 and 6, the first
    // is, and Place asks again for the other 6.
    for (const auto& atlas : _textureAtlas)
        if (writable(*atlas) && static_cast<std::size_t>(atlas->Packer->GetFreeCount()) >= count) return atlas.get();
    for (const auto& atlas : _textureAtlas)
        if (writable(*atlas) && atlas->Packer->GetFreeCount() > 0) return atlas.get();
    TextureAtlas* made = CreateNewAtlas();
    // Fewer than count cells is enough here, because Place calls again for what is left over.
    if (made->Packer->GetFreeCount() > 0) return made;
    // the settings give a grid without a cell: another atlas would be just as empty
    Engine::Destroy(made->Texture.get());
    _textureAtlas.pop_back();
    return nullptr;
}

bool AssetPacker::IsQueued(const TextureToPack* entry) const
{
    // Compares addresses, as two entries may share a name. The pack holds its own references to
    // the entries it took, so a new entry cannot reuse the address of one already removed.
    return std::any_of(_items.begin(), _items.end(), [&](const auto& queued) { return queued.get() == entry; });
}

std::vector<std::shared_ptr<Texture>> AssetPacker::GetTextures() const
{
    std::vector<std::shared_ptr<Texture>> textures;
    textures.reserve(_textureAtlas.size());
    for (const auto& atlas : _textureAtlas) textures.push_back(atlas->Texture);
    return textures;
}

std::shared_ptr<Sprite> AssetPacker::GetSprite(const std::string& name) const
{
    auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Sprite>> AssetPacker::GetSprites() const { return GetSprites(""); }

std::vector<std::shared_ptr<Sprite>> AssetPacker::GetSprites(const std::string& prefix) const
{
    std::vector<std::shared_ptr<Sprite>> sprites;
    // The map is sorted, so names with the same prefix are neighbours: "ic" starts at "icon1",
    // goes on to "icon2" and stops at "sword".
    for (auto at = _sprites.lower_bound(prefix); at != _sprites.end() && at->first.starts_with(prefix); ++at)
        sprites.push_back(at->second);
    return sprites;
}

void AssetPacker::Dispose()
{
    OnCompleted.RemoveAllListeners();
    for (const auto& atlas : _textureAtlas) Engine::Destroy(atlas->Texture.get());
    for (const auto& [name, sprite] : _sprites) Engine::Destroy(sprite.get());
    _textureAtlas.clear();
    _sprites.clear();
    // A pack still waiting for a download then finds its entries no longer queued, and
    // KeepPackable drops them.
    _items.clear();
}

} // namespace DynamicAtlas
