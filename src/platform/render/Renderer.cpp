// Shared materials and a renderer's own instances of them.
#include "platform/render/Renderer.h"

#include "platform/core/Lifetime.h"
#include "platform/render/Material.h"

namespace Engine {

// Keeps one list that holds either shared materials or this renderer's own copies, with
// ownInstances_ telling which. Materials() swaps the entries for copies in place, and
// ReleaseInstances() destroys those copies when the list is replaced or the renderer is destroyed.
// A copied renderer takes the list but starts with the flag false, so it does not count the
// entries as its own to destroy.
Renderer::Renderer(const Renderer& other) : Component(other), materials_(other.materials_) {}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    // Has to come before the assignment, while the list still leads to the old instances.
    ReleaseInstances();
    materials_ = std::move(materials);
}

Material* Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    // A null material gives an empty list, not a list with one null entry.
    std::vector<std::shared_ptr<Material>> one;
    if (material) one.push_back(std::move(material));
    SetSharedMaterials(std::move(one));
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials()
{
    if (!ownInstances_) {
        for (auto& material : materials_) {
            // Null entries keep their place, so indices match the shared list.
            if (!material) continue;
            auto instance = std::make_shared<Material>(*material);
            instance->SetName(material->Name() + " (Instance)");
            material = std::move(instance);
        }
        // Set even for an empty list; SetSharedMaterials() clears it, so new materials are copied
        // on the next access.
        ownInstances_ = true;
    }
    return materials_;
}

Material* Renderer::GetMaterial()
{
    const auto& own = Materials();
    return own.empty() ? nullptr : own.front().get();
}

void Renderer::ReleaseInstances()
{
    if (ownInstances_)
        for (auto& material : materials_)
            if (material) DestroyImmediate(material.get());
    ownInstances_ = false;
}

void Renderer::OnDestroy() { ReleaseInstances(); }

} // namespace Engine
