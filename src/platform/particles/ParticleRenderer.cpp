// The particle renderer: the quads of the particle system on its object, and its draw items.
#include "platform/particles/ParticleRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleQuads.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/PackagedMaterials.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The renderers enabled on active objects, in the order they were enabled; held by reference,
// since a scene torn down with its player loop may free them without disabling them.
std::vector<Ref<ParticleRenderer>>& EnabledRenderers()
{
    static std::vector<Ref<ParticleRenderer>> enabled;
    return enabled;
}

// Particles are drawn by every hook that renders a frame, without each program wiring them.
[[maybe_unused]] const int standingSource = FrameRenderHook::AddStandingDrawSource(
    &ParticleRenderer::AppendEnabledDrawItems);

} // namespace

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

void ParticleRenderer::OnEnable() { EnabledRenderers().emplace_back(this); }

void ParticleRenderer::OnDisable()
{
    std::erase_if(EnabledRenderers(), [this](const Ref<ParticleRenderer>& r) { return !r || r.Get() == this; });
}

void ParticleRenderer::AppendEnabledDrawItems(DrawList& list)
{
    std::vector<Ref<ParticleRenderer>>& enabled = EnabledRenderers();
    std::erase_if(enabled, [](const Ref<ParticleRenderer>& r) { return !r; });
    if (enabled.empty()) return;
    // each renderer keeps its quads per camera, so every camera's items stay valid for the frame
    const std::vector<Ref<ParticleRenderer>> drawing = enabled;
    for (Camera* camera : Camera::EnabledCameras())
        for (const Ref<ParticleRenderer>& renderer : drawing)
            if (ParticleRenderer* live = renderer.Get()) live->AppendDrawItems(list, camera);
}

} // namespace Engine
