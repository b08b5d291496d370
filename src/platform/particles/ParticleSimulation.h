// The simulation behind a particle system, without scene objects: a cycle clock, emission at a
// rate spread evenly over the frames, each particle's start values drawn from a seeded
// generator, motion under gravity, colour over lifetime and expiry. The component gives it the
// settings and where new particles start each step; the same seed and the same steps give the
// same particles on every run and every platform. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSettings.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Engine {

// One live particle; positions and velocities in the simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor = Color::white();
    float size = 1.0f;
    float age = 0.0f;      // seconds since it was emitted
    float lifetime = 1.0f; // seconds it lives in all
};

// Where a step's new particles start, in the simulation space.
struct EmissionFrame {
    Vector3 origin;
    Vector3 right{1.0f, 0.0f, 0.0f}; // the emitter's x axis, of unit length
    Vector3 up{0.0f, 1.0f, 0.0f};    // its y axis, along which particles leave
    Vector3 gravity;                 // the settings' gravity in the simulation space
};

class ParticleSimulation {
public:
    // Starts a new cycle from time 0 with the generator seeded; live particles stay.
    void Start(std::uint32_t seed);
    // Ends the cycle: no more emission; live particles go on until their lives end.
    void Stop() { playing_ = false; }
    // Removes every live particle.
    void Clear() { particles_.clear(); }

    // Moves on by the seconds: ages and moves the live particles (dropping those whose life is
    // over), then, while the cycle runs, emits what the rate gives for the time, each new
    // particle aged by the part of the step since its own moment of emission. A once cycle
    // ends at its duration. Nothing happens for a step of 0 or less (or NaN).
    void Step(const ParticleSettings& settings, double seconds, const EmissionFrame& frame);
    // Emits count particles now (also while stopped), as far as maxParticles allows; returns how
    // many were emitted.
    int Emit(const ParticleSettings& settings, int count, const EmissionFrame& frame);

    // True while the cycle runs (started, not stopped, and a once cycle not yet at its end).
    bool IsPlaying() const { return playing_; }
    // Seconds into the current cycle.
    double CycleTime() const { return time_; }
    // The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }

    // A particle's colour at its age: its start colour, blended towards startColor * endColor
    // over its life when colour over lifetime is on.
    static Color CurrentColor(const ParticleSettings& settings, const Particle& particle);

private:
    // Emits what the rate gives over `span` seconds that began `sinceSpanEnd` + span seconds
    // before the end of the step.
    void EmitOver(const ParticleSettings& settings, double span, double sinceSpanEnd, const EmissionFrame& frame);
    // Adds one particle and moves it on by the seconds; false when it was full or its life was
    // already over.
    bool Spawn(const ParticleSettings& settings, double age, const EmissionFrame& frame);
    // A number in [0, 1) from the generator: 24 bits, the same on every platform.
    float Uniform();
    float Pick(ParticleValueRange range);

    std::vector<Particle> particles_;
    std::mt19937 generator_;
    double time_ = 0.0;
    double credit_ = 0.0; // particles owed by the rate, carried from frame to frame
    bool playing_ = false;
};

} // namespace Engine
