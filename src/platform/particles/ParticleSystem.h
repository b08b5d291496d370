// The particle system component: a simple emitter on its object. Its settings are public fields
// (see ParticleSettings); it plays and stops a cycle, emits at its rate while emission is on,
// and moves, fades and expires its particles in the every-frame step by the scaled frame time.
// A ParticleRenderer on the same object draws them. Under the manual clock, with the engine's
// random source seeded (or a fixed seed of its own), every run gives the same particles.
// Main thread only.
//
//   auto* sparks = object->AttachComponent<Engine::ParticleSystem>();
//   sparks->rateOverTime = 30;
//   sparks->startLifetime = {0.5f, 1.0f};
//   sparks->colorOverLifetime = true; // fades out
//   object->AttachComponent<Engine::ParticleRenderer>();
//
// Enabling the component on an active object plays it when playOnAwake is set; disabling it (or
// deactivating its object) stops it and clears its particles.
#pragma once

#include "platform/core/Component.h"
#include "platform/particles/ParticleSettings.h"
#include "platform/particles/ParticleSimulation.h"

#include <vector>

namespace Engine {

// What Stop does with the particles alive at that moment.
enum class ParticleStopBehavior {
    StopEmitting,         // they finish their lives
    StopEmittingAndClear, // they go at once
};

class ParticleSystem : public Component, public ParticleSettings {
    ENGINE_COMPONENT(ParticleSystem, "Engine.ParticleSystem")
public:
    ParticleSystem() = default;
    // A copy has the settings and none of the particles; it plays on its own when enabled.
    ParticleSystem(const ParticleSystem& other) : Component(other), ParticleSettings(other) {}

    // --- playing
    // Starts a new cycle from time 0 (with a new seed), keeping live particles; nothing while
    // the cycle already runs.
    void Play();
    // Ends the cycle; the particles finish their lives or go at once.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; the cycle runs on.
    void Clear() { simulation_.Clear(); }
    // Emits count particles at once, whether the cycle runs or not (within maxParticles);
    // returns how many were emitted.
    int Emit(int count);

    // --- state
    // True while the cycle runs: played, not stopped, and a once cycle not past its duration.
    bool IsPlaying() const { return simulation_.IsPlaying(); }
    // True while the cycle runs with emission on.
    bool IsEmitting() const { return simulation_.IsPlaying() && emissionEnabled; }
    // True while the cycle runs or particles live.
    bool IsAlive() const { return simulation_.IsPlaying() || !simulation_.Particles().empty(); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(simulation_.CycleTime()); }
    // The number of live particles.
    int ParticleCount() const { return static_cast<int>(simulation_.Particles().size()); }
    // The live particles, oldest first, in the simulation space.
    const std::vector<Particle>& Particles() const { return simulation_.Particles(); }
    // A live particle's colour now (its start colour over its lifetime).
    Color CurrentColor(const Particle& particle) const { return ParticleSimulation::CurrentColor(*this, particle); }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& particle) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // Where new particles start now, in the simulation space.
    EmissionFrame CurrentEmissionFrame() const;

    ParticleSimulation simulation_;
};

} // namespace Engine
