// Camera-facing particle quads.
#include "platform/particles/ParticleQuads.h"

namespace Engine {

// Only a particle's centre goes through the matrix; the corners are offset from it in world space,
// so the object's rotation never tilts a quad.
void AppendParticleQuads(std::span<const Particle> particles, const ParticleSettings& settings,
                         const QuadPlacement& placement, std::vector<UIVertex>& out)
{
    out.reserve(out.size() + particles.size() * 4);
    for (const Particle& p : particles) {
        const Vector3 centre = placement.toWorld.MultiplyPoint3x4(p.position);
        // Half the size each way: size 2 at scale 3 reaches 3 units from the centre, 6 across.
        const Vector3 across = placement.right * (0.5f * p.size * placement.sizeScale.x);
        const Vector3 up = placement.up * (0.5f * p.size * placement.sizeScale.y);
        const Color32 colour(ParticleSimulation::CurrentColor(settings, p));
        // Corners follow the outline; swapping two neighbours would cross the quad's edges.
        out.push_back(UIVertex::Make(centre - across - up, colour, {0.0f, 0.0f}));
        out.push_back(UIVertex::Make(centre - across + up, colour, {0.0f, 1.0f}));
        out.push_back(UIVertex::Make(centre + across + up, colour, {1.0f, 1.0f}));
        out.push_back(UIVertex::Make(centre + across - up, colour, {1.0f, 0.0f}));
    }
}

} // namespace Engine
