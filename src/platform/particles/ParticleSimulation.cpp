// The particle simulation: the cycle clock, emission, motion, colour and expiry.
#include "platform/particles/ParticleSimulation.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A rate whose credit lands this close under a whole particle counts it as owed: frame times are
// floats, and 60 frames of 1/60 s at 10 per second should give 10 particles, not 9.
constexpr double kCreditSlack = 1e-4;
// A once cycle, or a particle's life, this close to its end is over, for the same reason: a
// particle of 1 s emitted at 0.5 s is gone at 1.5 s, though its frames add up to a hair less.
constexpr double kEndSlackSeconds = 1e-5;
} // namespace

void ParticleSimulation::Start(std::uint32_t seed)
{
    generator_.seed(seed);
    time_ = 0.0;
    credit_ = 0.0;
    playing_ = true;
}

void ParticleSimulation::Step(const ParticleSettings& settings, double seconds, const EmissionFrame& frame)
{
    if (!(seconds > 0.0)) return;
    const float dt = static_cast<float>(seconds);
    const Vector3 fall = frame.gravity * (0.5f * dt * dt);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (!(p.age < p.lifetime - static_cast<float>(kEndSlackSeconds))) return true;
        // exact for a constant acceleration, so the path does not depend on the frame rate
        p.position += p.velocity * dt + fall;
        p.velocity += frame.gravity * dt;
        return false;
    });

    if (!playing_) return;
    if (settings.looping) {
        EmitOver(settings, seconds, 0.0, frame);
        time_ += seconds;
        // rate emission runs on across the end of a cycle, so only the clock wraps
        if (settings.duration > 0.0f) time_ = std::fmod(time_, static_cast<double>(settings.duration));
        else time_ = 0.0;
        return;
    }
    const double left = std::max(0.0, static_cast<double>(settings.duration) - time_);
    const double span = std::min(seconds, left);
    EmitOver(settings, span, seconds - span, frame);
    time_ += span;
    if (time_ >= static_cast<double>(settings.duration) - kEndSlackSeconds) {
        time_ = std::max(0.0, static_cast<double>(settings.duration));
        playing_ = false;
    }
}

void ParticleSimulation::EmitOver(const ParticleSettings& settings, double span, double sinceSpanEnd,
                                  const EmissionFrame& frame)
{
    if (!settings.emissionEnabled || !(settings.rateOverTime > 0.0f) || !(span > 0.0)) return;
    const double rate = settings.rateOverTime;
    const double before = credit_;
    credit_ += rate * span;
    const double owed = std::floor(credit_ + kCreditSlack);
    if (owed < 1.0) return;
    credit_ -= owed;
    // only as many as can live are made; the rest of the credit is spent all the same
    const double room = std::max(0, settings.maxParticles - static_cast<int>(particles_.size()));
    const int count = static_cast<int>(std::min(owed, room));
    for (int k = 0; k < count; ++k) {
        // the k-th particle is owed once the credit passes k + 1
        const double moment = std::clamp((k + 1 - before) / rate, 0.0, span);
        Spawn(settings, span - moment + sinceSpanEnd, frame);
    }
}

int ParticleSimulation::Emit(const ParticleSettings& settings, int count, const EmissionFrame& frame)
{
    int made = 0;
    for (int k = 0; k < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++k)
        if (Spawn(settings, 0.0, frame)) ++made;
    return made;
}

bool ParticleSimulation::Spawn(const ParticleSettings& settings, double age, const EmissionFrame& frame)
{
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return false;
    // the draws come in a fixed order, so that a seed always gives the same particles
    Particle p;
    p.lifetime = Pick(settings.startLifetime);
    const float speed = Pick(settings.startSpeed);
    p.size = Pick(settings.startSize);
    const float turn = settings.spreadAngle != 0.0f ? (Uniform() - 0.5f) * settings.spreadAngle * Mathf::Deg2Rad : 0.0f;
    p.startColor = settings.startColor;
    // turning counter-clockwise about z takes the up axis towards -x
    const Vector3 direction = frame.up * std::cos(turn) - frame.right * std::sin(turn);
    p.velocity = direction * speed;
    p.position = frame.origin;

    const float t = static_cast<float>(age);
    if (!(t < p.lifetime - static_cast<float>(kEndSlackSeconds))) return false;
    p.age = t;
    p.position += p.velocity * t + frame.gravity * (0.5f * t * t);
    p.velocity += frame.gravity * t;
    particles_.push_back(p);
    return true;
}

float ParticleSimulation::Uniform() { return static_cast<float>(generator_() >> 8) / 16777216.0f; }

float ParticleSimulation::Pick(ParticleValueRange range)
{
    if (range.IsConstant()) return range.min;
    return range.min + (range.max - range.min) * Uniform();
}

Color ParticleSimulation::CurrentColor(const ParticleSettings& settings, const Particle& particle)
{
    if (!settings.colorOverLifetime) return particle.startColor;
    const float life = particle.lifetime > 0.0f ? Mathf::Clamp01(particle.age / particle.lifetime) : 1.0f;
    return particle.startColor * Color::LerpUnclamped(Color::white(), settings.endColor, life);
}

} // namespace Engine
