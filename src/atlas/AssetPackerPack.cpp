// One pack of the atlas builder: loading the queued files, then placing every image in the
// atlases and making its sprite. Runs as a routine of the component, on the main thread; its only
// waits are the image requests, one at a time, so a pack never has more than one download open.
#include "atlas/AssetPacker.h"

#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Stopwatch.h"
#include "platform/http/GetRequest.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageLimits.h"

#include <algorithm>
#include <exception>
#include <set>
#include <unordered_set>

namespace DynamicAtlas {

using Engine::Debug;
using Engine::Sprite;
using Engine::Texture;

namespace {

// The clock of the running player loop (a manual one in tests), or the real clock without one.
// The stopwatch only lives through the placement, within one frame, so it need not own the clock.
std::shared_ptr<const Engine::IClock> PlacementClock()
{
    if (Engine::PlayerLoop* loop = Engine::PlayerLoop::Current())
        return std::shared_ptr<const Engine::IClock>(std::shared_ptr<const Engine::IClock>(), &loop->Clock());
    return nullptr;
}

// Copies the image into the atlas at the placed rectangle (never larger than the image).
void CopyInto(const Texture& image, Texture& atlas, const TextureAsset& placed)
{
    if (placed.width == image.Width() && placed.height == image.Height() && !image.IsReadOnly()) {
        atlas.WriteBlock(placed.x, placed.y, placed.width, placed.height, image.StoredTexels());
        return;
    }
    // a compressed image decodes first
    atlas.WriteBlock(placed.x, placed.y, placed.width, placed.height,
                     image.ReadBlock(0, 0, placed.width, placed.height));
}

} // namespace

Engine::Routine AssetPacker::Packer()
{
    // this pack takes what is queued now; what is queued while it loads waits for the next one
    const std::vector<std::shared_ptr<TextureToPack>> taken = _items;

    Gathered gathered;
    for (const auto& entry : taken) {
        if (!IsQueued(entry.get())) continue; // taken out of the queue before its turn
        if (!entry->file) {
            gathered.textures.push_back(entry->texture);
            gathered.names.push_back(entry->name);
            gathered.entries.push_back(entry);
            continue;
        }
        const std::string& file = *entry->file;
        // a downloaded image is outside input: the body may be no larger than the largest
        // picture the decoder accepts, and a server that never answers ends as a time-out
        auto request = Engine::Http::GetRequest::Create(file);
        request->SetMaxBodyBytes(Engine::ImageLimits::Default().maxBytes);
        request->Send();
        co_await Engine::Wait::For(request);
        if (!request->Error().empty()) {
            Debug::LogError("加载资源失败：" + file);
            continue;
        }
        std::shared_ptr<Texture> texture;
        try {
            texture = Engine::ImageDecoder::DecodeTexture(request->Data(), entry->name);
        } catch (const std::exception& error) {
            Debug::LogError("加载资源失败：" + file + "：" + error.what());
            continue;
        }
        if (!FitsCell(*texture)) {
            Debug::LogWarning(CellSizeWarning() + "：" + file);
            continue;
        }
        entry->texture = texture;
        gathered.textures.push_back(std::move(texture));
        gathered.names.push_back(entry->name);
        gathered.entries.push_back(entry);
    }

    KeepPackable(gathered);
    Place(gathered);

    // the entries of this pack leave the queue, loaded or not; later ones stay
    std::unordered_set<const TextureToPack*> done;
    for (const auto& entry : taken) done.insert(entry.get());
    std::erase_if(_items, [&](const auto& entry) { return done.contains(entry.get()); });
    OnCompleted.Invoke();
}

void AssetPacker::KeepPackable(Gathered& gathered) const
{
    Gathered kept;
    std::set<std::string> names;
    for (std::size_t i = 0; i < gathered.entries.size(); ++i) {
        const auto& entry = gathered.entries[i];
        const std::string& name = gathered.names[i];
        // removed while the files loaded, or packed meanwhile by another pack
        if (!IsQueued(entry.get())) continue;
        if (gathered.textures[i]->IsDestroyed()) {
            Debug::LogError("AssetPacker: the texture of \"" + name + "\" was destroyed before it was packed");
            continue;
        }
        // a name queued twice, or packed since it was queued: the first image keeps its cell
        if (_sprites.contains(name) || !names.insert(name).second) {
            Debug::LogWarning("已经存在sprite:" + (entry->file ? *entry->file : name));
            continue;
        }
        kept.textures.push_back(gathered.textures[i]);
        kept.names.push_back(name);
        kept.entries.push_back(entry);
    }
    gathered = std::move(kept);
}

void AssetPacker::Place(Gathered& gathered)
{
    std::vector<std::shared_ptr<Texture>>& textures = gathered.textures;
    std::vector<std::string>& names = gathered.names;
    Engine::Stopwatch stopwatch(PlacementClock());
    stopwatch.Start();
    while (!names.empty()) {
        TextureAtlas* atlas = nullptr;
        try {
            atlas = GetFreeAtlas(names.size());
        } catch (const std::exception& error) {
            Debug::LogError(std::string("AssetPacker: no atlas can be made: ") + error.what() + "; " +
                            std::to_string(names.size()) + " images were not packed");
            break;
        }
        if (!atlas) {
            Debug::LogError("AssetPacker: no cell of " + std::to_string(CellWidth) + "x" + std::to_string(CellHeight) +
                            " with padding " + std::to_string(Padding) + " fits an atlas of " +
                            std::to_string(TextureWidth) + "x" + std::to_string(TextureHeight) + "; " +
                            std::to_string(names.size()) + " images were not packed");
            break;
        }
        std::vector<TextureAsset> placed;
        // from the last image: each one placed is the last of the lists, taken off their end
        while (!names.empty()) {
            std::shared_ptr<IntegerRectangle> cell;
            if (!atlas->Packer->TryAddRectangle(names.back(), cell)) break; // the atlas is full
            const Texture& image = *textures.back();
            TextureAsset asset;
            asset.x = cell->x;
            asset.y = cell->y;
            asset.width = std::min(cell->width, image.Width());
            asset.height = std::min(cell->height, image.Height());
            asset.name = names.back();
            CopyInto(image, *atlas->Texture, asset);
            placed.push_back(std::move(asset));
            textures.pop_back();
            names.pop_back();
        }
        atlas->Texture->Apply();
        if (atlas->Packer->GetFreeCount() == 0) {
            Debug::Log("满了，压缩一下");
            atlas->Texture->Compress(true);
        }
        for (const TextureAsset& asset : placed) {
            auto sprite = Sprite::Create(
                atlas->Texture,
                Engine::Rect(static_cast<float>(asset.x), static_cast<float>(asset.y), static_cast<float>(asset.width),
                             static_cast<float>(asset.height)),
                Engine::Vector2(0.0f, 0.0f), PixelsPerUnit, 0, Engine::SpriteMeshType::FullRect);
            sprite->SetName(asset.name);
            _sprites[asset.name] = std::move(sprite);
        }
    }
    stopwatch.Stop();
    if (stopwatch.ElapsedMilliseconds() >= 1)
        Debug::Log("打图集时长:" + std::to_string(stopwatch.ElapsedMilliseconds()) + "ms");
}

} // namespace DynamicAtlas
