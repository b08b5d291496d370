// The particle renderer: the quads of the particle system on its object, and its draw items.
#include "platform/particles/ParticleRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleQuads.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/PackagedMaterials.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ParticleRenderer::ParticleRenderer() { SetSharedMaterial(PackagedMaterials::Find("Particle")); }

ParticleRenderer::ParticleRenderer(const ParticleRenderer& other) : Renderer(other) {}

ParticleSystem* ParticleRenderer::System() const
{
    if (ParticleSystem* found = system_.Get()) return found;
    system_ = Owner() ? Owner()->FindComponent<ParticleSystem>() : nullptr;
    return system_.Get();
}

std::vector<UIVertex>& ParticleRenderer::QuadsFor(const Camera* camera)
{
    std::erase_if(quads_, [](const CameraQuads& q) { return q.key && !q.camera; });
    for (CameraQuads& q : quads_)
        if (q.key == camera) return q.vertices;
    quads_.push_back(CameraQuads{Ref<Camera>(const_cast<Camera*>(camera)), camera, {}});
    return quads_.back().vertices;
}

std::span<const UIVertex> ParticleRenderer::BuildQuads(const Camera* camera)
{
    std::vector<UIVertex>& vertices = QuadsFor(camera);
    vertices.clear();
    const ParticleSystem* system = System();
    if (!system || system->Particles().empty()) return vertices;

    QuadPlacement placement;
    if (camera) {
        placement.right = (camera->Rotation() * Vector3::right()).Normalized();
        placement.up = (camera->Rotation() * Vector3::up()).Normalized();
    }
    if (const Transform* transform = system->GetTransform()) {
        if (system->simulationSpace == ParticleSimulationSpace::Local)
            placement.toWorld = transform->LocalToWorldMatrix();
        const Vector3 scale = transform->LossyScale();
        placement.sizeScale = {std::fabs(scale.x), std::fabs(scale.y)};
    }
    AppendParticleQuads(system->Particles(), *system, placement, vertices);
    return vertices;
}

int ParticleRenderer::AppendDrawItems(DrawList& list, const Camera* camera)
{
    if (!IsActiveAndEnabled() || !SharedMaterial()) return 0;
    std::span<const UIVertex> vertices = BuildQuads(camera);
    if (vertices.empty()) return 0;
    SceneItem item;
    item.item.vertices = vertices;
    item.item.topology = Topology::Quads;
    item.item.material = SharedMaterial();
    item.layer = Owner()->Layer();
    item.camera = camera;
    list.sceneItems.push_back(item);
    return 1;
}

} // namespace Engine
