// The base of components that draw with materials (mesh-like renderers, particles): the
// materials they share with others, and their own instances of them. Reading Materials() the
// first time copies every shared material into an instance of this renderer's own (named
// "<name> (Instance)") and draws with those from then on, so changing them leaves the shared
// ones and every other renderer alone; the instances go with the renderer.
#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {

class Material;

class Renderer : public Component {
public:
    // The materials this renderer draws with: the shared ones, or its own instances once made.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    // Draws with these materials (shared with whoever else holds them).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, or null.
    Material* SharedMaterial() const;
    // Draws with this one material (shared).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The renderer's own instances, made from the shared materials on first access.
    const std::vector<std::shared_ptr<Material>>& Materials();
    // The first own instance (made on first access), or null when there are no materials.
    Material* GetMaterial();
    // True once the renderer draws with instances of its own.
    bool HasOwnMaterials() const { return ownInstances_; }

protected:
    Renderer() = default;
    // A copy draws with the same materials; instances stay the original's own.
    Renderer(const Renderer& other);
    void OnDestroy() override;

private:
    void ReleaseInstances();

    std::vector<std::shared_ptr<Material>> materials_;
    bool ownInstances_ = false;
};

} // namespace Engine
