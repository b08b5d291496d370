// The particle system component: the life cycle around the simulation, and its placement.
#include "platform/particles/ParticleSystem.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <limits>

namespace Engine {

void ParticleSystem::Play()
{
    if (simulation_.IsPlaying()) return;
    const auto seed = useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()))
                                        : randomSeed;
    simulation_.Start(seed);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior)
{
    simulation_.Stop();
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) simulation_.Clear();
}

int ParticleSystem::Emit(int count) { return simulation_.Emit(*this, count, CurrentEmissionFrame()); }

void ParticleSystem::OnEnable()
{
    if (playOnAwake) Play();
}

// an inactive effect shows nothing, and one switched on again should not show stale particles
void ParticleSystem::OnDisable() { Stop(ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::OnUpdate() { simulation_.Step(*this, Time::FrameTime(), CurrentEmissionFrame()); }

EmissionFrame ParticleSystem::CurrentEmissionFrame() const
{
    EmissionFrame frame;
    const Transform* transform = GetTransform();
    if (!transform) {
        frame.gravity = gravity;
        return frame;
    }
    if (simulationSpace == ParticleSimulationSpace::Local) {
        // the object's own axes; gravity is given in the world, so it is turned into local units
        frame.gravity = transform->WorldToLocalDirection(gravity);
        return frame;
    }
    frame.origin = transform->Position();
    frame.right = transform->Right();
    frame.up = transform->Up();
    frame.gravity = gravity;
    return frame;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const
{
    const Transform* transform = GetTransform();
    if (simulationSpace == ParticleSimulationSpace::World || !transform) return particle.position;
    return transform->LocalToWorldPoint(particle.position);
}

} // namespace Engine
