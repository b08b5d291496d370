// Parking and reusing spread-layout entries.
#include "ui/widgets/SpreadCache.h"

#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"

namespace ZK_UIFramework::UI {

// Entries go round between SpawnGo and DespawnGo through a stack of references that read null once
// their object is destroyed, and CreateNew steps in when the stack runs dry. The template has to
// be set here before the first spawn; Clear keeps it but drops the parent.
void SpreadCache::InitCache(Engine::SceneObject* templateGo, Engine::Transform* cacheParent)
{
    m_templateGo = templateGo;
    m_cacheParent = cacheParent;
}

Engine::SceneObject* SpreadCache::SpawnGo()
{
    while (!m_cache.empty()) {
        Engine::SceneObject* parked = m_cache.back().Get();
        m_cache.pop_back();
        if (parked) return parked; // one destroyed while parked is passed over
    }
    return CreateNew();
}

Engine::SceneObject* SpreadCache::CreateNew()
{
    Engine::SceneObject* made = Engine::Instantiate(m_templateGo.Get());
    // The template may itself be inactive. Only new copies are switched on; a parked entry comes
    // back in the state it was left in.
    if (made) made->SetActiveSelf(true);
    return made;
}

void SpreadCache::DespawnGo(Engine::SceneObject* gobj)
{
    if (!gobj) return;
    Engine::Transform* parent = m_cacheParent.Get();
    gobj->SetParent(parent ? parent->Owner() : nullptr, Engine::ParentPlacement::KeepLocal);
    // This follows the move because a local position counts from the new parent.
    gobj->GetTransform()->SetLocalPosition(Engine::Vector3::zero());
    m_cache.emplace_back(gobj);
}

void SpreadCache::Clear()
{
    m_cache.clear();
    m_cacheParent.Reset();
}

} // namespace ZK_UIFramework::UI
