// Turns particles into quads that face a viewer: four UI vertices per particle (lower left,
// upper left, upper right, lower right as the viewer sees them, texture coordinates 0..1 over
// the quad), centred on the particle's world position, in its current colour. Knows no scene
// objects; the particle renderer gives it the particles and the placement.
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSettings.h"
#include "platform/particles/ParticleSimulation.h"
#include "platform/render/UIVertex.h"

#include <span>
#include <vector>

namespace Engine {

// How the quads are placed in the world.
struct QuadPlacement {
    // Simulation space to world space (identity for particles kept in world space).
    Matrix4x4 toWorld = Matrix4x4::identity();
    // The viewer's right and up directions in the world, of unit length.
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    // What a particle's size is multiplied by across (x) and up (y): the emitter's world scale.
    Vector2 sizeScale{1.0f, 1.0f};
};

// Appends four vertices per particle, in the particles' order, to the list.
void AppendParticleQuads(std::span<const Particle> particles, const ParticleSettings& settings,
                         const QuadPlacement& placement, std::vector<UIVertex>& out);

} // namespace Engine
