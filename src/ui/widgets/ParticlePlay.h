// A timed particle effect: it emits for a set time (its life), then either stops emitting and
// lets the live particles fade out for fadeTime before the object goes inactive, or goes
// inactive at once. The particle systems it drives are those on its object and below it
// (inactive ones too) whose emission was on at its first frame. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace Engine {
class ParticleSystem;
} // namespace Engine

class ParticlePlay : public Engine::Component {
    ENGINE_COMPONENT(ParticlePlay, "ParticlePlay")
public:
    ParticlePlay() = default;
    // A copy has the settings; it finds its own systems at its own first frame.
    ParticlePlay(const ParticlePlay& other)
        : Component(other), liftTime(other.liftTime), curPassTime(other.curPassTime), NeedFade(other.NeedFade),
          fadeTime(other.fadeTime)
    {
    }

    float liftTime = 0.0f; // seconds to emit
    float curPassTime = 0.0f;
    bool NeedFade = true;
    float fadeTime = 1.0f;

    // Plays for lifeTime seconds from now: the timer restarts; an effect that is not playing, or
    // is fading, is activated and emits again.
    void StartPlay(float lifeTime);
    // Ends the life on the next frame (while playing and not fading).
    void StopPlay();
    // Stops emission on every driven system; live particles finish their lives.
    void StopEmmit();
    // Turns emission on again on every driven system.
    void ResumeEffect();
    // True while the timer is held.
    bool Pause() const { return m_pause; }
    // Holds or releases the timer.
    void SetPause(bool pause) { m_pause = pause; }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void SetDisable();

    bool m_start = false;
    bool m_pause = false;
    bool m_fade = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> emitList;
};
