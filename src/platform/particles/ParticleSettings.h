// The settings of a particle system, as a scene gives them: the cycle (duration, looping, play on
// awake), the start values of each particle, emission, gravity, colour over lifetime, the
// simulation space and the random seed. A plain value type; the simulation reads it every step,
// so a change takes effect on the next frame (a start value on the next particle).
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace Engine {

// A start value: one constant, or a pick between two constants for each particle.
struct ParticleValueRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleValueRange() = default;
    // The constant value.
    constexpr ParticleValueRange(float value) : min(value), max(value) {}
    // A pick in [min, max] for each particle.
    constexpr ParticleValueRange(float min_, float max_) : min(min_), max(max_) {}

    // True when every particle gets the same value (no random pick is made for it).
    constexpr bool IsConstant() const { return !(max > min); }
};

// Where live particles are kept: in the system's own space (they move, turn and scale with its
// object) or in world space (once emitted they stay where they are when the object moves).
enum class ParticleSimulationSpace { Local, World };

struct ParticleSettings {
    // --- the cycle
    // Seconds of one emission cycle; a once system stops emitting at its end.
    float duration = 5.0f;
    // Starts the cycle over at its end instead of stopping.
    bool looping = true;
    // Plays whenever the component is enabled on an active object.
    bool playOnAwake = true;

    // --- each particle's start
    // Seconds a particle lives.
    ParticleValueRange startLifetime = 5.0f;
    // Units per second a particle starts with.
    ParticleValueRange startSpeed = 5.0f;
    // Width and height of a particle's quad, in units (times the object's world scale).
    ParticleValueRange startSize = 1.0f;
    // The colour a particle starts with.
    Color startColor = Color::white();
    // Particles leave along the system's local +y axis, turned by a pick in
    // [-spreadAngle / 2, spreadAngle / 2] degrees about its local z axis: the fan lies in the
    // object's x-y plane, the plane a canvas and a 2-D effect lie in.
    float spreadAngle = 0.0f;
    // Acceleration of every live particle, in world units per second squared.
    Vector3 gravity = Vector3::zero();

    // --- emission
    // Emits particles while on; off, the cycle still runs and live particles finish their lives.
    bool emissionEnabled = true;
    // Particles emitted per second, spread evenly over the frames.
    float rateOverTime = 10.0f;
    // No particle is emitted while this many live.
    int maxParticles = 1000;

    // --- over the lifetime
    // Blends each particle's colour from its start colour to startColor * endColor over its life.
    bool colorOverLifetime = false;
    // The multiplier at the end of a particle's life; the default fades its alpha out.
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    // --- simulation
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Seeds each play from the engine's random source (fixed by its own seed in tests); off,
    // every play starts from randomSeed and repeats the same particles.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;
};

} // namespace Engine
