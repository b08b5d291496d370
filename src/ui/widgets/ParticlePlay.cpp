// The timed particle effect: its timer, the fade and the systems it drives.
#include "ui/widgets/ParticlePlay.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"

// A StartPlay made before this keeps its life, but the timer is set back to 0 here, so the life
// counts from the first frame.
void ParticlePlay::OnFirstFrame()
{
    m_pause = false;
    m_fade = false;
    curPassTime = 0.0f;
    emitList.clear();
    for (Engine::ParticleSystem* system : Owner()->FindComponentsInChildren<Engine::ParticleSystem>(true))
        if (system->emissionEnabled) emitList.emplace_back(system);
    if (liftTime > 0.0f) {
        m_start = true;
    } else {
        m_start = false;
        Owner()->SetActiveSelf(false);
    }
}

void ParticlePlay::StartPlay(float lifeTime)
{
    // An effect still emitting only gets a new timer and life; its emission carries on without a
    // break.
    curPassTime = 0.0f;
    liftTime = lifeTime;
    if (!m_start || m_fade) {
        Owner()->SetActiveSelf(true);
        m_start = true;
        m_fade = false;
        ResumeEffect();
    }
}

void ParticlePlay::ResumeEffect()
{
    for (auto& system : emitList)
        if (Engine::ParticleSystem* live = system.Get()) live->emissionEnabled = true;
}

void ParticlePlay::StopEmmit()
{
    for (auto& system : emitList)
        if (Engine::ParticleSystem* live = system.Get()) live->emissionEnabled = false;
}

void ParticlePlay::StopPlay()
{
    // Moves the timer to the end of the life, and the next counted frame steps past it. While
    // paused, that waits for the release.
    if (m_start && !m_fade) curPassTime = liftTime;
}

void ParticlePlay::SetDisable() { Owner()->SetActiveSelf(false); }

void ParticlePlay::OnUpdate()
{
    if (!m_start || m_pause) return;
    curPassTime += Engine::Time::FrameTime();
    // With a life of 2 s and a fade of 1 s, emission stops just after 2 s and the object goes
    // inactive just after 3 s. m_fade keeps this branch from running again during the fade.
    if (curPassTime > liftTime && !m_fade) {
        if (NeedFade) {
            m_fade = true;
            StopEmmit();
        } else {
            SetDisable();
            m_start = false;
        }
    }
    if (curPassTime > liftTime + fadeTime) {
        SetDisable();
        m_start = false;
    }
}
