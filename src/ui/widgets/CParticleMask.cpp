// Keeping an effect's particles inside its list's mask.
#include "ui/widgets/CParticleMask.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/ui/graphics/RectMask.h"
#include "ui/scroll/CLoopScrollRect.h"

// Copies a mask's world rectangle into a particle material. OnCreate gathers the material, the
// mask and the list, and from then on each position change of the list leads through OnListMoved
// to setClip. OnDestroy undoes the subscription.
ENGINE_REGISTER_COMPONENT("Stagehand", CParticleMask);

void CParticleMask::OnCreate()
{
    if (Owner()->FindComponent<Engine::ParticleSystem>())
        if (auto* renderer = Owner()->FindComponent<Engine::ParticleRenderer>(); renderer && renderer->GetMaterial())
            mt = renderer->Materials().front();
    // This search begins at the object itself, while the one for the list begins at its parent.
    mask = Owner()->FindComponentInParents<Engine::UI::RectMask>();
    if (Engine::Transform* parent = GetTransform()->Parent())
        list = parent->Owner()->FindComponentInParents<ZK_UIFramework::UI::CLoopScrollRect>();
    if (ZK_UIFramework::UI::CLoopScrollRect* scrolling = list.Get())
        scrolling->onValueChanged().AddListener({this, &CParticleMask::OnListMoved});
    // The listener runs only on a change, so the first rectangle has to be set here.
    setClip();
}

void CParticleMask::OnDestroy()
{
    if (ZK_UIFramework::UI::CLoopScrollRect* scrolling = list.Get())
        scrolling->onValueChanged().RemoveListener({this, &CParticleMask::OnListMoved});
}

void CParticleMask::OnListMoved(Engine::Vector2) { setClip(); }

void CParticleMask::setClip()
{
    Engine::UI::RectMask* clipping = mask.Get();
    if (!clipping || !mt) return;
    // bottom-left, top-left, top-right, bottom-right: corners 0 and 2 are the minimum and maximum
    const auto corners = clipping->WorldCorners();
    // Corners 0 at (10, 20) and 2 at (110, 220) give (10, 20, 110, 220).
    mt->SetVector("_ClipRect", {corners[0].x, corners[0].y, corners[2].x, corners[2].y});
    mt->SetFloat("_UseClipRect", 1.0f);
}
